// SPDX-License-Identifier: GPL-3.0-or-later
// What the leaderboard of a testing session is made of, from the library:
// the roster (the group's members or the typed numbers, in order), each
// athlete's values of the session's jump type measured in it (heights in
// cm, or RJ indices for rebound types) and their daily bests before its day.
#pragma once

#include <QString>
#include <vector>

#include "core/SessionBoard.h"
#include "library/AthleteLibrary.h"
#include "library/TestingSessions.h"

namespace brumo {

class SessionDay {
public:
    // false (with why) when the library cannot be read. Athletes measured
    // in the session who are not on its list (walk-ins) follow the list.
    static bool Entries(AthleteLibrary& library, const TestingSession& session,
                        std::vector<BoardEntry>& entries, QString& error);
    // One athlete's entry (a walk-in added on the day).
    static bool Entry(AthleteLibrary& library, const TestingSession& session,
                      const AthleteRow& athlete, BoardEntry& entry, QString& error);
    // The day's best of each earlier day among `rows` of `type` before `day`
    // ("YYYY-MM-DD"), oldest first.
    static std::vector<double> PreviousDailyBests(const std::vector<HistoryRow>& rows,
                                                  JumpType type, const QString& day);
};

}  // namespace brumo
