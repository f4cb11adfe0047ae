// SPDX-License-Identifier: GPL-3.0-or-later
// The testing day's leaderboard against values worked out by hand.
#include "core/SessionBoard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumo {
namespace {

TEST(SessionBoard, BestMeanRankAndTheFlagAgainstEachBaseline) {
    // Baselines 41 (40, 42), 45 (44, 46), 37 (36, 38) and 41 again: the
    // group's SWC is 0.2 x sqrt(32/3) = 0.653 (the absent athlete's baseline
    // counts); none has five days, so no typical error.
    const std::vector<BoardEntry> roster = {
        {1, "A", false, {39.0, 40.0, 39.5}, {40.0, 42.0}},  // best 40: 1.0 below 41, flagged
        {2, "B", false, {44.5, 44.6}, {44.0, 46.0}},        // best 44.6: 0.4 below 45
        {3, "C", false, {40.0}, {36.0, 38.0}},              // best 40: above 37, shares rank 2
        {4, "D", true, {}, {40.0, 42.0}},                   // absent: no jump, no rank
        {5, "E", false, {35.0}, {}},                        // no baseline: no flag
    };
    const std::vector<BoardRow> rows = SessionBoard::Of(roster);
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        int jumps;
        std::optional<double> best, mean;
        int rank;
        bool flagged;
    } expected[] = {
        {3, 40.0, 39.5, 2, true}, {2, 44.6, 44.55, 1, false}, {1, 40.0, 40.0, 2, false},
        {0, std::nullopt, std::nullopt, 0, false}, {1, 35.0, 35.0, 4, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(roster[i].name);
        EXPECT_EQ(rows[i].subject, roster[i].subject);
        EXPECT_EQ(rows[i].jumps, expected[i].jumps);
        ASSERT_EQ(rows[i].best.has_value(), expected[i].best.has_value());
        if (expected[i].best) {
            EXPECT_DOUBLE_EQ(*rows[i].best, *expected[i].best);
            EXPECT_NEAR(*rows[i].mean, *expected[i].mean, 1e-12);
        }
        EXPECT_EQ(rows[i].rank, expected[i].rank);
        EXPECT_EQ(rows[i].flag.flagged, expected[i].flagged);
    }
    EXPECT_TRUE(rows[3].absent);
    ASSERT_TRUE(rows[0].flag.threshold);
    EXPECT_NEAR(*rows[0].flag.threshold, 0.2 * std::sqrt(32.0 / 3.0), 1e-12);
    EXPECT_NEAR(rows[0].flag.change, -1.0, 1e-12);
}

TEST(SessionBoard, TooFewBaselinesForTheGroupLeaveNoThreshold) {
    const std::vector<BoardRow> rows =
        SessionBoard::Of({{1, "A", false, {30.0}, {40.0, 42.0}}, {2, "B", false, {20.0}, {}}});
    EXPECT_FALSE(rows[0].flag.threshold);  // one baseline: no SWC; two days: no TE
    EXPECT_FALSE(rows[0].flag.flagged);     // 11 cm below, but no rule has data
}

}  // namespace
}  // namespace brumo
