// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TrendRule.h"

#include <algorithm>
#include <cmath>

#include "core/LineFit.h"

namespace brumo {
namespace {

// The day's series as one point: the best of them, the mean and the
// standard deviation of all their jumps together.
TrendPoint Day(std::vector<TrendPoint>::const_iterator from, std::vector<TrendPoint>::const_iterator to) {
    TrendPoint day;
    day.dayMsecs = from->dayMsecs;
    day.msecs = from->dayMsecs + TrendRule::kMsPerDay / 2;
    day.best = from->best;
    double n = 0, sum = 0, squares = 0;
    for (auto it = from; it != to; ++it) {
        // A series with a jump count of 0 weighs as one jump, so n is never 0 in the divisions
        // below.
        const double k = std::max<uint32_t>(it->jumps, 1);
        day.best = std::max(day.best, it->best);
        n += k;
        sum += k * it->mean;
        // Spread and mean give back the sum of squares. Two series of 2 jumps, means 30 and 34,
        // spreads 1: squares 4116, n 4, mean 32, so the variance is 1029 - 1024 = 5.
        squares += k * (it->spread * it->spread + it->mean * it->mean);
    }
    day.jumps = static_cast<uint32_t>(n);
    day.mean = sum / n;
    // Rounding can take equal jumps slightly below zero, which sqrt would turn into NaN.
    day.spread = std::sqrt(std::max(0.0, squares / n - day.mean * day.mean));
    return day;
}

}  // namespace

double TrendSummary::At(int64_t msecs) const {
    return atFirst + perThirtyDays / TrendRule::kSlopeDays *
                         static_cast<double>(msecs - firstMsecs) / TrendRule::kMsPerDay;
}

TrendSummary TrendRule::Of(std::vector<TrendPoint> series) {
    TrendSummary t;
    // The grouping below joins only neighbours, so a day's series must stand together first.
    std::stable_sort(series.begin(), series.end(),
                     [](const TrendPoint& a, const TrendPoint& b) { return a.msecs < b.msecs; });
    std::vector<TrendPoint> days;
    for (auto it = series.begin(); it != series.end();) {
        auto end = std::find_if(it, series.end(),
                                [&](const TrendPoint& q) { return q.dayMsecs != it->dayMsecs; });
        days.push_back(Day(it, end));
        it = end;
    }
    t.days = static_cast<int>(days.size());
    t.daily = days.size() > 1;
    t.points = t.daily ? days : series;
    if (days.empty()) return t;
    t.firstMsecs = t.points.front().msecs;
    const double span =
        static_cast<double>(days.back().dayMsecs - days.front().dayMsecs) / kMsPerDay;
    // Half a day of slack: midnights 13 days and 23 hours apart still count as 14 days.
    if (t.days < kMinDays || span < kMinSpanDays - 0.5) return t;  // a summer-time day is 23 h
    std::vector<double> x, y;
    for (const TrendPoint& d : days) {
        // Days are counted from the first point, so the intercept is the value there, as At()
        // expects.
        x.push_back(static_cast<double>(d.msecs - t.firstMsecs) / kMsPerDay);
        y.push_back(d.best);
    }
    LineFit::Line line;
    if (!LineFit::Fit(x, y, 1e-9, line)) return t;
    t.hasSlope = true;
    t.perThirtyDays = line.slope * kSlopeDays;
    t.atFirst = line.intercept;
    return t;
}

}  // namespace brumo
