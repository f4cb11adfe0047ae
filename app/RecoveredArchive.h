// SPDX-License-Identifier: GPL-3.0-or-later
// Files unsaved series in the data folder's "recovered" folder: what the
// window and the command line do before anything replaces unsaved jumps, and
// with a series the start-up finds that is not taken back.
#pragma once

#include <string>

#include "core/SeriesArchive.h"
#include "files/SeriesJournal.h"

namespace brumo {

class RecoveredArchive final : public SeriesArchive {
public:
    explicit RecoveredArchive(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

    bool Keep(const ResultSet& series, std::string& where, std::string& failure) override;

    // What a journal found at the start held and was not taken back: its
    // series into "recovered", the damaged journal itself beside it, and the
    // journal marked filed. `said` is the operator's text of what happened
    // (where it went, which line was damaged, or why it failed).
    bool KeepFound(SeriesJournal& journal, std::string& said);
    // A damaged journal's bytes kept in "recovered" before its series is
    // taken back and the journal written anew; `said` names the copy.
    bool KeepDamaged(const SeriesJournal& journal, std::string& said);
    // The operator's words on a damaged journal (which line, what was left out).
    static std::string DamageText(const JournalContents& found);

private:
    std::string dataFolder_;
};

}  // namespace brumo
