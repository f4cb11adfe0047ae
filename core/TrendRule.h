// SPDX-License-Identifier: GPL-3.0-or-later
// How a trend a coach can read is made from an athlete's series of one
// jump type. Over several days: one point a day (the day's best, the mean
// and spread of all its jumps, drawn at midday); within one day: each
// series at its own time. The slope fits the daily bests in units per 30
// days and exists only with at least three days spanning two weeks or more
// — fewer days would make a line of noise. The history window, the athlete
// report and the command line's chart all ask this rule.
#pragma once

#include <vector>

#include "core/TrendPoint.h"

namespace brumo {

struct TrendSummary {
    std::vector<TrendPoint> points;  // oldest first
    bool daily = false;              // one point a day
    int days = 0;                    // distinct days measured
    bool hasSlope = false;
    double perThirtyDays = 0.0;
    double atFirst = 0.0;  // the fitted value at the first point's time
    // The fitted value at `msecs` (with a slope).
    double At(int64_t msecs) const;
    int64_t firstMsecs = 0;
};

class TrendRule {
public:
    static constexpr int kMinDays = 3;
    static constexpr int kMinSpanDays = 14;
    static constexpr double kSlopeDays = 30.0;
    static constexpr int64_t kMsPerDay = 86400000;

    static TrendSummary Of(std::vector<TrendPoint> series);
};

}  // namespace brumo
