// SPDX-License-Identifier: GPL-3.0-or-later
// The readiness rule against values worked out by hand.
#include "core/Readiness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumo {
namespace {

// Baselines: the last five previous daily bests at most, two at least; the
// typical error from five days on.
TEST(Readiness, TheBaselineAndTheTypicalErrorOfThePreviousDays) {
    EXPECT_FALSE(Readiness::BaselineOf({}));
    EXPECT_FALSE(Readiness::BaselineOf({40.0}));  // one day is no baseline
    const std::optional<Baseline> two = Readiness::BaselineOf({40.0, 42.0});
    ASSERT_TRUE(two);
    EXPECT_DOUBLE_EQ(two->value, 41.0);
    EXPECT_EQ(two->days, 2);
    EXPECT_FALSE(two->typicalError);  // fewer than five days
    // Seven days: the last five make the baseline, (31+33+35+34+36)/5; all
    // six differences (2,-1,2,2,-1,2) the typical error, sqrt(12/5)/sqrt(2).
    const std::optional<Baseline> seven =
        Readiness::BaselineOf({30.0, 32.0, 31.0, 33.0, 35.0, 34.0, 36.0});
    ASSERT_TRUE(seven);
    EXPECT_DOUBLE_EQ(seven->value, 33.8);
    EXPECT_EQ(seven->days, 5);
    ASSERT_TRUE(seven->typicalError);
    EXPECT_NEAR(*seven->typicalError, std::sqrt(1.2), 1e-12);
}

// The group's smallest worthwhile change: 0.2 x the sample deviation of its
// baselines (41, 45, 37: deviation 4), from three athletes on.
TEST(Readiness, TheGroupsSmallestWorthwhileChange) {
    EXPECT_FALSE(Readiness::SmallestWorthwhileChange({41.0, 45.0}));
    const std::optional<double> swc = Readiness::SmallestWorthwhileChange({41.0, 45.0, 37.0});
    ASSERT_TRUE(swc);
    EXPECT_NEAR(*swc, 0.8, 1e-12);
}

TEST(Readiness, AFlagOnlyBelowTheLargerRuleThatHasData) {
    const std::optional<Baseline> two = Readiness::BaselineOf({40.0, 42.0});  // 41, no TE
    const std::optional<Baseline> seven =
        Readiness::BaselineOf({30.0, 32.0, 31.0, 33.0, 35.0, 34.0, 36.0});  // 33.8, TE 1.0954
    const std::optional<double> swc = 0.8;
    const struct {
        const char* what;
        std::optional<Baseline> baseline;
        std::optional<double> swc;
        double best;
        std::optional<double> threshold;
        bool flagged;
    } cases[] = {
        {"SWC alone, 1.0 below 0.8", two, swc, 40.0, 0.8, true},
        {"SWC alone, 0.5 below", two, swc, 40.5, 0.8, false},
        {"above the baseline", two, swc, 45.0, 0.8, false},
        {"TE alone, 1.3 below 1.095", seven, std::nullopt, 32.5, std::sqrt(1.2), true},
        {"TE alone, 0.8 below", seven, std::nullopt, 33.0, std::sqrt(1.2), false},
        {"both: the larger (TE) holds, 1.0 below", seven, swc, 32.8, std::sqrt(1.2), false},
        {"no rule has data", two, std::nullopt, 20.0, std::nullopt, false},
        {"too few days: no baseline", std::nullopt, swc, 10.0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const ReadinessFlag flag = Readiness::Judge(c.baseline, c.swc, c.best);
        EXPECT_EQ(flag.flagged, c.flagged) << c.what;
        ASSERT_EQ(flag.threshold.has_value(), c.threshold.has_value()) << c.what;
        if (c.threshold) {
            EXPECT_NEAR(*flag.threshold, *c.threshold, 1e-12) << c.what;
        }
        if (c.baseline) {
            EXPECT_NEAR(flag.change, c.best - c.baseline->value, 1e-12) << c.what;
        }
    }
}

}  // namespace
}  // namespace brumo
