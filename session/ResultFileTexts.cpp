// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ResultFileTexts.h"

#include <cstdio>

#include "core/StartTime.h"
#include "platform/Cp932.h"
#include "platform/ErrorNumberText.h"
#include "platform/PersonName.h"
#include "platform/RegularFile.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// The open step of the text file base fails with −1003..−1006.
bool IsOpenFailure(int32_t code) {
    return code <= -1003 && code >= -1006;
}

}  // namespace

std::string ResultFileTexts::Failure(const std::string& lead, const std::string& path,
                                     const std::string& tail, int32_t code, int reason) {
    std::string text = lead + path + tail + "[" + std::to_string(code) + "]";
    // A positive code is itself an errno and wins over `reason`; a zero or negative one is the
    // program's own, so the system's words must come from `reason`. Code -1003 with reason 2 gives
    // "[-1003]" and then the words for 2; with reason 0 no line follows.
    const int system = code > 0 ? code : reason;
    if (system != 0) text += "\r\n" + ErrorNumberText::Reason(system);
    return text;
}

std::string ResultFileTexts::ResultPath(const std::string& chosen) {
    return RegularFile::WithExtension(chosen, ".csv");
}

std::string ResultFileTexts::AthleteFolderName(const ResultSet& series) {
    // ResultFolders::Chosen compares folder names with this result, so a changed rule would stop
    // it from recognising athletes' folders made earlier.
    return AthleteStem(series.subjectNumber,
                       PersonName::Shown(series.subjectName, series.personName));
}

std::string ResultFileTexts::AthleteStem(uint32_t subjectNumber, const std::string& name) {
    std::string kept;
    for (char c : name) {
        // Where plain char is signed, the UTF-8 bytes from 0x80 up are negative and would be
        // dropped as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == ' ' || c == '/' || c == '\\') continue;
        kept += c;
    }
    while (!kept.empty() && kept.front() == '.') kept.erase(0, 1);
    std::string stem = "No" + std::to_string(subjectNumber);
    // Spaces and leading dots are gone by now, so a name such as ".. " leaves nothing and the stem
    // is "No1" without a dash.
    return kept.empty() ? stem : stem + "-" + kept;
}

std::string ResultFileTexts::FreeName(const std::string& folder, const std::string& name,
                                      const std::function<bool(const std::string&)>& exists) {
    std::string path = folder + "/" + name;
    const size_t dot = name.rfind('.');
    // Without a dot `dot` is npos: substr then yields the whole name, and the extension stays
    // empty.
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    // The plain name is tried first. With "a.csv" and "a-2.csv" taken the result is "a-3.csv". The
    // bound ends the search when `exists` keeps answering true.
    for (int n = 2; exists(path) && n < 10000; ++n) {
        path = folder + "/" + stem + "-" + std::to_string(n) + extension;
    }
    return path;
}

std::string ResultFileTexts::ProposedFileName(const ResultSet& series) {
    return series.startTime.Stamp(false) + "-" + AthleteFolderName(series) + "-T" +
           std::to_string(series.trialNumber) + ".csv";
}

std::string ResultFileTexts::LoadFailure(const std::string& path, int32_t code, int reason) {
    if (IsOpenFailure(code)) {
        return Failure(Tr("Messages", "読込みファイル\r\n("), path,
                       Tr("Messages", ")\r\nがオープンできません。"), code, reason);
    }
    // `reason` belongs to the open step and is left out here; a positive code still gets its words
    // in Failure.
    return Failure(Tr("Messages", "ファイル\r\n("), path,
                   Tr("Messages", ")\r\nの読込みに失敗しました。"), code, 0);
}

std::string ResultFileTexts::SaveFailure(const std::string& path, int32_t code, int reason) {
    if (IsOpenFailure(code)) {
        return Failure(Tr("Messages", "書き込みファイル\r\n("), path,
                       Tr("Messages", ")\r\nがオープンできません。"), code, reason);
    }
    return Failure(Tr("Messages", "ファイル\r\n("), path,
                   Tr("Messages", ")\r\nの書き込みに失敗しました。"), code, 0);
}

}  // namespace brumo

namespace brumo {

std::string ResultFileTexts::OverwriteQuestion(const std::string& path) {
    return path + Tr("Messages", " は既に存在します。\r\n上書きしますか？");
}

}  // namespace brumo
