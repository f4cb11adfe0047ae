// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the station shows about a series as a whole: the statistics of
// flight time, height and power, and for rebound jumps those of the contact
// time and the RJ index over the jumps that have one. One computation for
// a landing, a load, a new power formula and the command line.
#pragma once

#include <cstdint>
#include <vector>

#include "core/JumpStatistics.h"
#include "core/JumpTable.h"
#include "core/PowerFormula.h"
#include "core/ReboundJumps.h"
#include "core/ResultSet.h"

namespace brumo {

struct SeriesStatistics {
    JumpStatistics flight;
    JumpStatistics height;
    JumpStatistics power;
    // Rebound series only, over the jumps with a contact time.
    JumpStatistics contact;
    JumpStatistics rj;
    ReboundStatistics rebound;
    // Drop jumps, over the jumps with their landing from the box: the
    // contact time (in `contact`) and the reactive strength index.
    bool drop = false;
    JumpStatistics rsi;

    // The quantity graph `k` plots: flight, height, and in the third graph
    // power, or the RJ index for a rebound series.
    const JumpStatistics& Graph(int k, bool reboundSeries) const;

    // The columns of a statistics table: flight and height (in cm), power
    // when asked for, contact time and RJ index for rebound jumps, contact
    // time and RSI for drop jumps. Titles and units are the jump table's.
    struct Column {
        JumpField field;
        const JumpStatistics* values;
        double scale;
    };
    std::vector<Column> Columns(bool power, bool reboundSeries) const;

    // false (with the result code) when a jump's values cannot be computed;
    // `out` is then left as it was.
    static bool Compute(const ResultSet& series, PowerFormula formula, SeriesStatistics& out,
                        int32_t& error);
};

}  // namespace brumo
