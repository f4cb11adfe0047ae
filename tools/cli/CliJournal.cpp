// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/CliJournal.h"

#include <cstdio>
#include <string>

#include "tools/cli/TerminalHost.h"

namespace brumo::cli {

bool TakeJournal(StationSession& session) {
    std::string said;
    const StationSession::JournalTaken taken =
        session.TakeJournal(StationSession::ReadOnlyJournal::kSayNowAndSkip, said);
    // Printed before the result is looked at, so the user also learns why a run is refused.
    if (!said.empty()) std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(said).c_str());
    if (taken == StationSession::JournalTaken::kHeldElsewhere) return false;
    if (!session.FoundUnsaved()) return true;
    // The message is printed whether the move worked or not; only the returned value tells the two
    // apart.
    const bool kept = session.FileFound(said);
    std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(said).c_str());
    return kept;
}

}  // namespace brumo::cli
