// SPDX-License-Identifier: GPL-3.0-or-later
// Rebound jumps' contact times and RJ index: across the counter's wrap, the
// jumps that have none, and the series' best, mean and fatigue slope.
#include "core/ReboundJumps.h"

#include "core/SeriesStatistics.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

// Flights of 0.5 s with these contact times (s) between them, starting at
// `start` on the device's clock.
ResultSet Rebounds(uint32_t start, const std::vector<double>& contacts) {
    ResultSet s;
    uint32_t t = start;
    for (size_t k = 0; k <= contacts.size(); ++k) {
        s.AppendInstant(t);
        t += 500000;  // the flight
        s.AppendInstant(t);
        if (k < contacts.size()) t += static_cast<uint32_t>(contacts[k] * 1e6);
    }
    return s;
}

TEST(ReboundJumps, ContactTimesAndTheRjIndex) {
    struct Case {
        const char* what;
        uint32_t start;
        std::vector<uint32_t> breaks;
        uint32_t k;
        bool has;
        double contact;
    } cases[] = {
        {"the first jump has none", 1000000, {}, 1, false, 0},
        {"the second has one", 1000000, {}, 2, true, 0.2},
        {"across the wrap", 4294967295u - 600000u, {}, 2, true, 0.2},  // lands before, leaves after
        {"after a break", 1000000, {3}, 3, false, 0},
        {"above the limit (stood)", 1000000, {}, 4, false, 0},
    };
    const ResultSet s0 = Rebounds(1000000, {0.2, 0.25, 1.5});
    for (const Case& c : cases) {
        const ResultSet s = c.start == 1000000 ? s0 : Rebounds(c.start, {0.2});
        const ReboundValues v = ReboundJumps::Of(s, c.k, c.breaks);
        EXPECT_EQ(v.hasContact, c.has) << c.what;
        if (!c.has) continue;
        EXPECT_NEAR(v.contactSeconds, c.contact, 1e-9) << c.what;
        JumpValues jump;
        ASSERT_TRUE(s.GetJumpValues(c.k, jump));
        EXPECT_NEAR(v.rjIndex, jump.heightMetres / c.contact, 1e-12) << c.what;
    }
    EXPECT_NEAR(ReboundJumps::ContactSeconds(4294967000u, 100u), 396e-6, 1e-12);
}

TEST(ReboundJumps, TheSeriesBestMeanAndFatigue) {
    // Equal flights: the RJ index falls as the contacts lengthen.
    const ResultSet s = Rebounds(1000000, {0.20, 0.25, 0.40});
    const ReboundStatistics st = ReboundJumps::Statistics(s, {});
    EXPECT_EQ(st.jumps, 3u);
    EXPECT_EQ(st.bestRjJump, 2u);
    JumpValues jump;
    ASSERT_TRUE(s.GetJumpValues(2, jump));
    const double h = jump.heightMetres;
    EXPECT_NEAR(st.bestRj, h / 0.20, 1e-9);
    EXPECT_NEAR(st.meanRj, (h / 0.20 + h / 0.25 + h / 0.40) / 3, 1e-9);
    EXPECT_NEAR(st.meanContactSeconds, (0.20 + 0.25 + 0.40) / 3, 1e-9);
    ASSERT_TRUE(st.hasSlope);
    // By hand: RJ 5h, 4h, 2.5h at jumps 2, 3, 4.
    EXPECT_NEAR(st.rjSlopePerJump, -1.25 * h, 1e-9);
    EXPECT_NEAR(st.FittedRj(3), 11.5 * h / 3, 1e-9);
    EXPECT_EQ(st.firstJump, 2u);
    EXPECT_EQ(st.lastJump, 4u);
    EXPECT_FALSE(ReboundJumps::Statistics(Rebounds(1000000, {0.2}), {}).hasSlope);
    EXPECT_EQ(ReboundJumps::Statistics(Rebounds(1000000, {}), {}).jumps, 0u);
}

TEST(ReboundJumps, TheSeriesStatisticsTableSkipsJumpsWithoutAContact) {
    // Jump 3 follows a break and jump 4 stood too long: the contact and RJ
    // columns are jumps 2 and 5, with those jump numbers.
    ResultSet s = Rebounds(1000000, {0.30, 0.20, 1.5, 0.25});
    s.rebound = true;
    s.breaks = {3};
    SeriesStatistics st;
    int32_t error = 0;
    ASSERT_TRUE(SeriesStatistics::Compute(s, PowerFormula::kNone, st, error));
    EXPECT_NEAR(st.contact.mean, 0.275, 1e-9);
    EXPECT_EQ(st.contact.maximumPosition, 2.0);
    EXPECT_EQ(st.contact.minimumPosition, 5.0);
    EXPECT_EQ(st.rj.maximumPosition, 5.0);
    EXPECT_EQ(st.rebound.bestRjJump, 5u);
    EXPECT_EQ(&st.Graph(2, true), &st.rj);
    EXPECT_EQ(&st.Graph(2, false), &st.power);
    // Not a rebound series: no contact columns at all.
    s.rebound = false;
    ASSERT_TRUE(SeriesStatistics::Compute(s, PowerFormula::kNone, st, error));
    EXPECT_EQ(st.rj.maximum, 0.0);
}

}  // namespace
}  // namespace brumo
