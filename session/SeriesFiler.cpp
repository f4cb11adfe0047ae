// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SeriesFiler.h"

#include <sys/stat.h>

#include "files/CBrumoResultIo.h"
#include "files/RecoveredSeries.h"
#include "platform/DataFolder.h"
#include "platform/TextCatalog.h"
#include "session/ResultFileTexts.h"

namespace brumo {

SeriesFiler::~SeriesFiler() {
    // Destroying a joinable std::thread ends the process, and the thread still writes to written_
    // through `this`.
    if (writer_.joinable()) writer_.join();
}

// Touches no member, so WriteAway can run it on the writer thread while the owning thread uses the
// filer.
WrittenFile SeriesFiler::WriteFree(const ResultSet& series, const std::string& folder,
                                   const std::string& name, bool replace) {
    WrittenFile out;
    if (int e = DataFolder::MakeSure(folder + "/"); e != 0) {
        // No file name has been picked yet, so the outcome names the folder.
        out.path = folder;
        out.failure = ResultFileTexts::SaveFailure(folder, e);
        return out;
    }
    out.path = ResultFileTexts::FreeName(folder, name, [replace](const std::string& path) {
        struct stat st {};
        // lstat sees a link itself, so a link whose target is gone still takes the name. With
        // `replace` the answer is false at once and FreeName returns the plain name.
        return !replace && ::lstat(path.c_str(), &st) == 0;
    });
    int32_t code = 0;
    int reason = 0;
    out.ok = CBrumoResultIo::Save(out.path, series, code, &reason);
    if (!out.ok) out.failure = ResultFileTexts::SaveFailure(out.path, code, reason);
    return out;
}

bool SeriesFiler::WriteAway(ResultSet series, std::string folder, std::string name, bool replace,
                            std::function<void()> ended) {
    // The flag stays set until TakeWritten, not just until the thread ends, so an outcome not yet
    // collected cannot be overwritten by the next write.
    if (writing_.load()) return false;
    // Assigning a new thread to a joinable std::thread would end the process.
    if (writer_.joinable()) writer_.join();
    writing_.store(true);
    // The thread owns its series and names, so the station may change its own series meanwhile.
    writer_ = std::thread([this, series = std::move(series), folder = std::move(folder),
                           name = std::move(name), replace, ended = std::move(ended)] {
        written_ = WriteFree(series, folder, name, replace);
        // written_ is complete before this call. `ended` must not call TakeWritten itself, as the
        // thread would then join itself.
        if (ended) ended();
    });
    return true;
}

WrittenFile SeriesFiler::TakeWritten() {
    // The join is what makes written_ readable here without a lock; it comes before the flag is
    // cleared, so no new write can start on a running one.
    if (writer_.joinable()) writer_.join();
    writing_.store(false);
    return std::exchange(written_, WrittenFile{});
}

bool SeriesFiler::SaveAs(const ResultSet& series, const SeriesTerms& terms, const std::string& path,
                         std::string& failure) {
    int32_t code = 0;
    int reason = 0;
    if (!CBrumoResultIo::Save(path, series, code, &reason)) {
        failure = ResultFileTexts::SaveFailure(path, code, reason);
        return false;
    }
    // A library that cannot record the file does not make the save fail; Remember leaves a notice
    // instead.
    Remember(series, terms, path);
    return true;
}

bool SeriesFiler::Keep(const ResultSet& series, const SeriesTerms& terms, std::string& where,
                       std::string& failure) {
    int32_t code = 0;
    if (!RecoveredSeries::Write(dataFolder_, series, where, code)) {
        failure = ResultFileTexts::SaveFailure(where, code);
        return false;
    }
    Remember(series, terms, where);
    return true;
}

void SeriesFiler::Loaded(const ResultSet& series, const std::string& path) {
    // No terms come with a loaded file, so they are made from its own jump count and a zero.
    Remember(series, SeriesTerms{series.GetJumpCount(), 0}, path);
}

void SeriesFiler::Remember(const ResultSet& series, const SeriesTerms& terms,
                           const std::string& path) {
    if (index_ == nullptr) return;
    std::string failure;
    if (index_->Index(series, terms, path, failure)) {
        // A success makes the next failure news again; during a run of failures only the first
        // sets the notice.
        indexFailing_ = false;
        return;
    }
    // The file is what counts: it is written; the library is told later.
    if (!indexFailing_) notice_ = failure;
    indexFailing_ = true;
}

std::string SeriesFiler::DamageText(const JournalContents& found) {
    if (!found.Damaged()) return std::string();
    // The inner call places the first damaged line and the outer one the number of lines, in the
    // order of %1 and %2.
    std::string text = TextCatalog::Arg(
        TextCatalog::Arg(Tr("Messages", "計測の記録ファイルの %1 行目から %2 行が壊れていました。"),
                         std::to_string(found.firstDamagedLine)),
        std::to_string(found.damagedLines));
    if (found.unpairedInstants > 0) {
        text += TextCatalog::Arg(
            Tr("Messages", "対になる時刻が失われた %1 個の時刻は跳躍にしていません。"),
            std::to_string(found.unpairedInstants));
    }
    return text;
}

bool SeriesFiler::KeepDamaged(const SeriesJournal& journal, std::string& said) {
    const std::string folder = dataFolder_ + RecoveredSeries::kFolder + "/";
    if (int e = DataFolder::MakeSure(folder); e != 0) {
        said = ResultFileTexts::SaveFailure(folder, e);
        return false;
    }
    std::string copy;
    int error = 0;
    // No series file is written under this name; it only gives KeepJournal a free name to work
    // from.
    const std::string name = RecoveredSeries::FreeName(folder, journal.Found().series);
    if (!RecoveredSeries::KeepJournal(name, journal.DamagedBytes(), copy, error)) {
        said = ResultFileTexts::SaveFailure(copy, error);
        return false;
    }
    said = Tr("Messages", "\r\n元の記録: ") + copy;
    return true;
}

bool SeriesFiler::KeepFound(SeriesJournal& journal, std::string& said, const std::string& path,
                            std::string* written) {
    const JournalContents& found = journal.Found();
    std::string where = path, failure;
    // Keep fills `where` with the name it chose, while for SaveAs `where` already holds `path`. A
    // failure returns before the journal is marked, so the series is still there to be offered
    // again.
    if (!(path.empty() ? Keep(found.series, found.terms, where, failure)
                       : SaveAs(found.series, found.terms, path, failure))) {
        said = failure;
        return false;
    }
    if (written != nullptr) *written = where;
    said =
        TextCatalog::Arg(
            Tr("Messages", "保存されていなかった計測結果（%1 回）を次のファイルに移しました。\r\n"),
            std::to_string(found.series.GetJumpCount())) +
        where;
    if (found.Damaged()) {
        std::string copy;
        int error = 0;
        said += "\r\n" + DamageText(found);
        // The series is already in its file, so a copy that fails only leaves out the line naming
        // it.
        if (RecoveredSeries::KeepJournal(where, journal.DamagedBytes(), copy, error)) {
            said += Tr("Messages", "\r\n元の記録: ") + copy;
        }
    }
    // Marked only once the result file is written: the other way round, a crash in between could
    // lose the series. The checks stop at the first that fails, and the result is still true
    // because the series has been filed.
    if (!journal.Writable() || !journal.MarkFiled() || !journal.WaitDurable()) {
        said += TextCatalog::Arg(Tr("Messages",
                                    "\r\n計測の記録ファイル (%1) に書き出したことを記録できません。"
                                    "次に開いたときにも同じ計測結果が示されます。"),
                                 journal.Path());
    }
    return true;
}

}  // namespace brumo
