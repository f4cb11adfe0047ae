// SPDX-License-Identifier: GPL-3.0-or-later
// One series on an athlete's trend: when it started (milliseconds since the
// epoch) and the local midnight of its day, how many jumps it holds, and
// its values' best, mean and spread (standard deviation): heights in cm,
// or the RJ index for rebound series.
#pragma once

#include <cstdint>

namespace brumo {

struct TrendPoint {
    int64_t msecs = 0;
    int64_t dayMsecs = 0;  // the local midnight the series' day began at
    uint32_t jumps = 1;
    double best = 0.0;
    double mean = 0.0;
    double spread = 0.0;
};

}  // namespace brumo
