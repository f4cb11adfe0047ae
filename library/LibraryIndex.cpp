// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryIndex.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "files/CBrumoResultIo.h"
#include "library/SeriesKey.h"
#include "platform/AtomicFile.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// A line holds "library<TAB>path" with tabs, line ends and backslashes
// escaped; a line without a tab is an earlier version's bare path.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The backslash needs escaping as well: otherwise a backslash followed by the letter t in
        // a path would come back as a tab.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The character after a backslash is consumed together with it, so an escaped backslash
        // followed by a t stays a backslash and a t. A lone backslash at the very end is kept as
        // it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Folds "." and ".." by text alone, without following symbolic links: "/data/a/../b.csv" becomes
// "/data/b.csv". If no absolute path can be made, the path is returned unchanged.
std::string Absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

// The folder and the file name are joined as they are, so dataFolder must end in a separator.
LibraryIndex::LibraryIndex(AthleteLibrary& library, std::string dataFolder, QString location)
    : library_(library),
      pendingPath_(std::move(dataFolder) + kPendingName),
      location_(std::move(location)) {}

// A list that does not exist reads as an empty one, since the loop then gets no line.
std::vector<LibraryIndex::Waiting> LibraryIndex::Pending() const {
    std::vector<Waiting> entries;
    std::ifstream in(pendingPath_);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        // The first tab is the separator, because Escape leaves no tab in either half. A line
        // without one is taken literally, with no unescaping.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            entries.push_back({line, QString()});
        } else {
            entries.push_back({Unescape(line.substr(tab + 1)),
                               QString::fromStdString(Unescape(line.substr(0, tab)))});
        }
    }
    return entries;
}

bool LibraryIndex::Keep(const std::vector<Waiting>& entries) {
    std::string text;
    for (const Waiting& w : entries) {
        // An entry without a library is written back as a bare, unescaped path, the form in which
        // Pending reads such a line.
        text +=
            w.library.isEmpty() ? w.path : Escape(w.library.toStdString()) + "\t" + Escape(w.path);
        text += "\n";
    }
    // A whole new list renamed over the old one: never a half-written list.
    int error = 0;
    return AtomicFile::Write(pendingPath_, text, error);
}

// Needs both halves: the series under its key in the library, and a regular file still at the path
// recorded there. The file's contents are not compared.
bool LibraryIndex::Holds(const ResultSet& series) const {
    if (!library_.IsOpen() || series.GetJumpCount() == 0) return false;
    ResultSet kept;
    SeriesTerms terms;
    QString file, error;
    if (!library_.Read(SeriesKey::Of(series), kept, terms, file, error) || file.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// True means the series is in the library now. A file that was only put on the waiting list still
// gives false, and the failure text tells that case from the one where the list could not be
// written.
bool LibraryIndex::Index(const ResultSet& series, const SeriesTerms& terms, const std::string& path,
                         std::string& failure) {
    // Recorded and listed by its absolute path: a later start from another
    // folder must find the same file.
    const std::string file = Absolute(path);
    QString error;
    AthleteLibrary::Recorded outcome{};
    if (library_.IsOpen() &&
        library_.Record(series, terms, QString::fromStdString(file), outcome, error)) {
        std::string later;
        // The outcome of the older entries is ignored, as this file itself is already recorded.
        RecordPending(later);  // the library answers again: what waited goes in now
        if (outcome == AthleteLibrary::Recorded::kAdded && recorded_) recorded_();
        return true;
    }
    const std::string why =
        error.isEmpty() ? Tr("Messages", "ライブラリが開かれていません。") : error.toStdString();
    std::vector<Waiting> entries = Pending();
    const Waiting entry{file, location_};
    // Entries are compared by path and library, so a file that fails repeatedly waits only once.
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    if (!Keep(entries)) {
        failure =
            why + TextCatalog::Arg(TextCatalog::Arg(Tr("Messages",
                                                       "\r\n記録待ちの一覧にも書き込めません。"
                                                       "この計測は結果ファイル %1 だけにあります。"
                                                       "\r\n後で brumotimer-cli library import "
                                                       "%2 を実行するとライブラリに記録されます。"),
                                                    file),
                                   std::filesystem::path(file).parent_path().string());
        return false;
    }
    failure =
        why + Tr("Messages", "\r\n結果ファイルは保存されています。ライブラリには後で記録します。");
    return false;
}

bool LibraryIndex::RecordPending(std::string& failure) {
    const std::vector<Waiting> entries = Pending();
    if (entries.empty()) return true;
    if (!library_.IsOpen()) {
        failure = Tr("Messages", "ライブラリが開かれていません。");
        return false;
    }
    std::vector<Waiting> left;
    bool mine = false;
    for (const Waiting& w : entries) {
        // An entry that names no library is taken by whichever one is open now.
        if (!w.library.isEmpty() && w.library != location_) {
            left.push_back(w);  // another library's: it takes it when it opens
            continue;
        }
        mine = true;
        ResultSet series;
        int32_t code = 0;
        if (!CBrumoResultIo::Load(w.path, series, code))
            continue;  // gone or changed: nothing to record
        QString error;
        AthleteLibrary::Recorded outcome{};
        if (!library_.Record(series, SeriesTerms{series.GetJumpCount(), 0},
                             QString::fromStdString(w.path), outcome, error)) {
            // Stays for another try; with several failures the text of the last one is reported.
            left.push_back(w);
            failure = error.toStdString();
        }
    }
    // A list that holds only other libraries' entries is left alone instead of being rewritten
    // unchanged.
    if (mine) Keep(left);
    // Entries kept for other libraries do not count as a failure, only those this library should
    // have taken.
    return std::none_of(left.begin(), left.end(), [this](const Waiting& w) {
        return w.library.isEmpty() || w.library == location_;
    });
}

}  // namespace brumo
