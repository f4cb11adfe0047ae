// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoscoPower.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

// Jumps of `flightUs` each, `contactUs` apart, from a take-off at `startUs`.
ResultSet Steady(uint32_t jumps, uint32_t flightUs, uint32_t contactUs, uint32_t startUs = 1000000) {
    ResultSet s;
    uint32_t t = startUs;
    for (uint32_t k = 0; k < jumps; ++k) {
        s.AppendInstant(t);
        s.AppendInstant(t + flightUs);
        t += flightUs + contactUs;
    }
    return s;
}

// Against the formula worked by hand: 15 s, 30 jumps of 0.3 s flight:
// Tf = 9 s, P = 9.81² · 9 · 15 / (4 · 30 · 6) = 18.04427... W/kg.
TEST(BoscoPower, TheMeanPowerOfAHandWorkedTest) {
    const struct {
        double flight, test;
        uint32_t jumps;
        std::optional<double> watts;
    } cases[] = {
        {9.0, 15.0, 30, 9.81 * 9.81 * 9.0 * 15.0 / (4.0 * 30 * 6.0)},
        {5.0, 10.0, 20, 9.81 * 9.81 * 5.0 * 10.0 / (4.0 * 20 * 5.0)},
        {0.0, 15.0, 0, std::nullopt},    // no jump
        {15.0, 15.0, 30, std::nullopt},  // flights fill the time: no contact at all
    };
    for (const auto& c : cases) {
        const std::optional<double> p = BoscoPower::WattsPerKg(c.flight, c.test, c.jumps);
        ASSERT_EQ(p.has_value(), c.watts.has_value()) << c.flight;
        if (p) {
            EXPECT_NEAR(*p, *c.watts, 1e-9);
        }
    }
    EXPECT_NEAR(*BoscoPower::WattsPerKg(9.0, 15.0, 30), 18.0442688, 1e-5);
}

// A series measured on the device's clock: 30 jumps of 0.3 s flight and
// 0.2 s contact fill exactly 15 s (the last landing at 14.8 s); a landing
// after the limit is not the test's; a 60-second test's quarters count
// each jump where it lands; the clock may wrap in between.
TEST(BoscoPower, ATimedSeriesAndItsParts) {
    const ResultSet fifteen = Steady(30, 300000, 200000);
    EXPECT_NEAR(*BoscoPower::Of(fifteen, 15.0), 9.81 * 9.81 * 9.0 * 15.0 / (4.0 * 30 * 6.0), 1e-9);
    ResultSet late = fifteen;
    late.AppendInstant(16000000);
    late.AppendInstant(16300000);  // lands at 15.3 s
    EXPECT_NEAR(*BoscoPower::Of(late, 15.0), *BoscoPower::Of(fifteen, 15.0), 1e-12);

    const ResultSet sixty = Steady(120, 300000, 200000, 0xFFFFFFFFu - 20000000u);  // wraps at 20 s
    const std::vector<BoscoPart> parts = BoscoPower::Parts(sixty, 60.0, 15.0);
    ASSERT_EQ(parts.size(), 4u);
    for (const BoscoPart& p : parts) {
        EXPECT_EQ(p.jumps, 30u) << p.fromSeconds;
        EXPECT_NEAR(p.flightSeconds, 9.0, 1e-9);
        ASSERT_TRUE(p.wattsPerKg);
        EXPECT_NEAR(*p.wattsPerKg, 18.0442688, 1e-5);
    }
    EXPECT_DOUBLE_EQ(parts[3].toSeconds, 60.0);
    EXPECT_TRUE(BoscoPower::Parts(ResultSet{}, 15.0, 15.0).empty());
    EXPECT_EQ(BoscoPower::Parts(fifteen, 10.0, 15.0).size(), 1u);  // one part, 10 s long
}

}  // namespace
}  // namespace brumo
