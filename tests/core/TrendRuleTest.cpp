// SPDX-License-Identifier: GPL-3.0-or-later
// The trend a coach reads: one point a day over several days, each series
// within one day, and a slope only from enough days.
#include "core/TrendRule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumo {
namespace {

constexpr int64_t kDay = TrendRule::kMsPerDay;
constexpr int64_t kHour = kDay / 24;

// A series on day `day` at `hour` with `jumps` jumps.
TrendPoint At(int day, int hour, double best, double mean = 0, double spread = 0, uint32_t jumps = 1) {
    TrendPoint q;
    q.dayMsecs = day * kDay;
    q.msecs = q.dayMsecs + hour * kHour;
    q.jumps = jumps;
    q.best = best;
    q.mean = mean;
    q.spread = spread;
    return q;
}

TEST(TrendRule, ASlopeNeedsThreeDaysOverTwoWeeks) {
    struct Case {
        const char* what;
        std::vector<TrendPoint> series;
        size_t points;
        bool daily, slope;
    } const cases[] = {
        {"five series of one day", {At(0, 9, 30), At(0, 10, 45), At(0, 11, 31), At(0, 12, 29), At(0, 13, 50)}, 5, false, false},
        {"three days within ten", {At(0, 9, 30), At(5, 9, 31), At(10, 9, 32)}, 3, true, false},
        {"two days a month apart", {At(0, 9, 30), At(30, 9, 31)}, 2, true, false},
        {"three days over two weeks", {At(0, 9, 30), At(7, 9, 31), At(14, 9, 32)}, 3, true, true},
        {"nothing", {}, 0, false, false},
    };
    for (const Case& c : cases) {
        const TrendSummary t = TrendRule::Of(c.series);
        EXPECT_EQ(t.points.size(), c.points) << c.what;
        EXPECT_EQ(t.daily, c.daily) << c.what;
        EXPECT_EQ(t.hasSlope, c.slope) << c.what;
    }
}

TEST(TrendRule, ADayIsItsBestAndAllItsJumpsAndTheSlopeFitsDailyBests) {
    // Day 0: two series (2 jumps at mean 30 sd 1, 6 jumps at mean 34 sd 2);
    // the bests rise 1 cm per 30 days from day to day.
    const double perDay = 1.0 / 30.0;
    const TrendSummary t = TrendRule::Of({At(30, 9, 40 + 30 * perDay), At(0, 9, 35, 30, 1, 2),
                                          At(0, 15, 40, 34, 2, 6), At(15, 9, 40 + 15 * perDay)});
    ASSERT_EQ(t.points.size(), 3u);
    const TrendPoint& day0 = t.points[0];
    EXPECT_EQ(day0.msecs, 12 * kHour);  // drawn at midday
    EXPECT_EQ(day0.best, 40);
    EXPECT_EQ(day0.jumps, 8u);
    EXPECT_NEAR(day0.mean, 33.0, 1e-9);
    // Pooled: E[x^2] = (2*(1+900) + 6*(4+1156)) / 8 = 1095.25; minus 33^2.
    EXPECT_NEAR(day0.spread, std::sqrt(1095.25 - 1089.0), 1e-9);
    ASSERT_TRUE(t.hasSlope);
    EXPECT_NEAR(t.perThirtyDays, 1.0, 1e-9);
    EXPECT_NEAR(t.At(t.firstMsecs + 30 * kDay), 41.0, 1e-9);
}

}  // namespace
}  // namespace brumo
