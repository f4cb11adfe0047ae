// SPDX-License-Identifier: GPL-3.0-or-later
// The leaderboard of a testing day: each athlete's jumps of the day, best,
// mean and rank, and the change against the athlete's own baseline with
// the readiness flag. One rule for the leaderboard, the athletes' screen
// and the session report. The measure is a height in cm, or the RJ index
// for rebound types (the caller gives the values of one jump type).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/JumpType.h"
#include "core/Readiness.h"
#include "core/ResultSet.h"

namespace brumo {

struct BoardEntry {
    uint32_t subject = 0;
    std::string name;  // UTF-8, as a person reads it
    bool absent = false;
    std::vector<double> values;              // the day's, in the order measured
    std::vector<double> previousDailyBests;  // before the day, oldest first
};

struct BoardRow {
    uint32_t subject = 0;
    std::string name;
    bool absent = false;
    int jumps = 0;
    std::optional<double> best, mean;  // none before the first jump
    int rank = 0;                      // 1 = best of the day; 0 = no jump yet
    std::optional<Baseline> baseline;
    ReadinessFlag flag;  // against the baseline (no flag before a jump)
};

class SessionBoard {
public:
    // The board's table as people read it, on paper and on screen.
    enum Column { kNumber, kName, kJumps, kBest, kMean, kRank, kChange, kReadiness, kColumns };
    // A column's title, in the station's Japanese (translated in the
    // context "Report").
    static const char* Title(int column);
    // A board value as every front end shows it (the roster, the
    // leaderboard, the athletes' screen, the history, the report, the
    // command line): heights in cm with one decimal, an RJ index
    // (`rebound`) with two; "-" for none.
    static std::string Value(const std::optional<double>& value, bool rebound);
    // A change the same way, with its sign.
    static std::string Change(double change, bool rebound);
    // A cell's text: values and the change as above; the readiness
    // column's is Verdict's source text.
    static std::string Cell(const BoardRow& row, int column, bool rebound);
    // The readiness said in words, in the station's Japanese (context
    // "Report"): below the baseline, absent, or "" for neither.
    static const char* Verdict(const BoardRow& row);

    // The rows in the entries' order (the roster's); ranks by the day's
    // best, equal bests sharing a rank (1, 2, 2, 4). The group's smallest
    // worthwhile change comes from the baselines of all its entries.
    static std::vector<BoardRow> Of(const std::vector<BoardEntry>& entries);
    // A series' values on the board, jump by jump: heights in cm, or the
    // RJ indices of the jumps with a contact time for rebound types.
    static std::vector<double> Values(const ResultSet& series, JumpType type);
};

}  // namespace brumo
