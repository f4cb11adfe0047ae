// SPDX-License-Identifier: GPL-3.0-or-later
// Each power formula against figures worked by hand, the weight-0 case, the
// command line's names, and the series' power statistics by the formula.
#include "core/PowerFormula.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/ResultSet.h"

namespace brumo {
namespace {

TEST(PowerFormula, EachFormulaAsPublished) {
    // h = 0.40 m (40 cm), m = 70 kg.
    struct Case {
        PowerFormula formula;
        double watts;
    } cases[] = {
        {PowerFormula::kSayersCmj, 51.9 * 40 + 48.9 * 70 - 2007},  // 3492.0
        {PowerFormula::kSayersSj, 60.7 * 40 + 45.3 * 70 - 2055},   // 3544.0
        {PowerFormula::kHarman, 61.9 * 40 + 36.0 * 70 - 1822},     // 3174.0
        {PowerFormula::kLewis, 2.21360 * 9.8 * 70 * std::sqrt(0.40)},  // 960.3...
    };
    const double hand[] = {3492.0, 3544.0, 3174.0, 960.40};
    for (size_t i = 0; i < std::size(cases); ++i) {
        double watts = -1;
        EXPECT_TRUE(PowerFormulas::Watts(cases[i].formula, 0.40, 70.0, watts));
        EXPECT_NEAR(watts, cases[i].watts, 1e-9) << PowerFormulas::Name(cases[i].formula);
        EXPECT_NEAR(watts, hand[i], 0.01) << PowerFormulas::Name(cases[i].formula);
        // No weight: no number, rather than a negative one.
        EXPECT_FALSE(PowerFormulas::Watts(cases[i].formula, 0.40, 0.0, watts));
        EXPECT_EQ(watts, 0.0);
        PowerFormula back = PowerFormula::kNone;
        ASSERT_TRUE(PowerFormulas::FromName(PowerFormulas::Name(cases[i].formula), back));
        EXPECT_EQ(back, cases[i].formula);
    }
    double watts = -1;
    EXPECT_FALSE(PowerFormulas::Watts(PowerFormula::kNone, 0.40, 70.0, watts));
    EXPECT_EQ(watts, 0.0);
    PowerFormula f = PowerFormula::kLewis;
    EXPECT_FALSE(PowerFormulas::FromName("sayers", f));
    EXPECT_EQ(f, PowerFormula::kLewis);
}

// The series' power statistics follow the formula; none keeps today's zeros
// (every jump ties, the last wins).
TEST(PowerFormula, TheSeriesPowerStatistics) {
    ResultSet s;
    s.subjectWeightKg = 70.0f;
    s.instants = {1000000, 1500000, 3000000, 3600000};  // flights 0.5 s and 0.6 s
    JumpStatistics f, h, p;
    int32_t error = 0;
    ASSERT_TRUE(s.ComputeStatistics(f, h, p, error));
    EXPECT_EQ(p.maximum, 0.0);
    EXPECT_EQ(p.maximumPosition, 2.0);
    ASSERT_TRUE(s.ComputeStatistics(f, h, p, error, PowerFormula::kHarman));
    EXPECT_NEAR(p.maximum, 61.9 * h.maximum * 100 + 36.0 * 70 - 1822, 1e-6);
    EXPECT_EQ(p.maximumPosition, 2.0);
    EXPECT_EQ(p.minimumPosition, 1.0);
    s.subjectWeightKg = 0.0f;
    ASSERT_TRUE(s.ComputeStatistics(f, h, p, error, PowerFormula::kHarman));
    EXPECT_EQ(p.minimum, 0.0);
}

}  // namespace
}  // namespace brumo
