// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecoveredArchive.h"

#include "app/ResultFileTexts.h"
#include "files/RecoveredSeries.h"
#include "platform/DataFolder.h"
#include "platform/TextCatalog.h"

namespace brumo {

// Writes series and damaged journals to files and puts the outcome into words for the operator.
// Keep stores a series alone; KeepFound builds on it and adds the damage report and the journal's
// own bytes; KeepDamaged stores only those bytes. The methods share just the data folder, and the
// text they hand back is the reason when they return false.
bool RecoveredArchive::Keep(const ResultSet& series, std::string& where, std::string& failure) {
    int32_t code = 0;
    if (RecoveredSeries::Write(dataFolder_, series, where, code)) return true;
    failure = ResultFileTexts::SaveFailure(where, code);
    return false;
}

std::string RecoveredArchive::DamageText(const JournalContents& found) {
    if (!found.Damaged()) return std::string();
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

bool RecoveredArchive::KeepDamaged(const SeriesJournal& journal, std::string& said) {
    const std::string folder = dataFolder_ + RecoveredSeries::kFolder + "/";
    // The folder has to exist before a free name is sought in it and the copy written; any result
    // but 0 is the error code for the message.
    if (int e = DataFolder::MakeSure(folder); e != 0) {
        said = ResultFileTexts::SaveFailure(folder, e);
        return false;
    }
    std::string copy;
    int error = 0;
    const std::string name = RecoveredSeries::FreeName(folder, journal.Found().series);
    if (!RecoveredSeries::KeepJournal(name, journal.DamagedBytes(), copy, error)) {
        said = ResultFileTexts::SaveFailure(copy, error);
        return false;
    }
    // Begins with a line break so that it can follow other text.
    said = Tr("Messages", "\r\n元の記録: ") + copy;
    return true;
}

bool RecoveredArchive::KeepFound(SeriesJournal& journal, std::string& said) {
    const JournalContents& found = journal.Found();
    std::string where, failure;
    // The series must be on disk before anything else happens: on failure the journal is left
    // unmarked.
    if (!Keep(found.series, where, failure)) {
        said = failure;
        return false;
    }
    said = TextCatalog::Arg(Tr("Messages",
                               "保存されていなかった計測結果（%1 回）を次のファイルに移しました。\r\n"),
                            std::to_string(found.series.GetJumpCount())) +
           where;
    if (found.Damaged()) {
        std::string copy;
        int error = 0;
        said += "\r\n" + DamageText(found);
        // The copy does not decide the result: the series is already filed, so `said` names the
        // copy only if it was written.
        if (RecoveredSeries::KeepJournal(where, journal.DamagedBytes(), copy, error)) {
            said += Tr("Messages", "\r\n元の記録: ") + copy;
        }
    }
    // A journal that cannot be written stays unmarked, and the call still returns true.
    if (journal.Writable()) journal.MarkFiled();
    return true;
}

}  // namespace brumo
