// SPDX-License-Identifier: GPL-3.0-or-later
// A timed rebound test's mean mechanical power (W/kg), from the flight times
// alone: P = g² · Tf · Tt / (4 · n · (Tt − Tf)), g = 9.81 m/s², Tf the sum
// of the flight times, Tt the test's time, n the jumps. A long test is also
// cut in parts (a jump counts in the part where it lands, each part's Tt its
// own length), which shows the fatigue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ResultSet.h"

namespace brumo {

struct BoscoPart {
    double fromSeconds = 0.0, toSeconds = 0.0;  // after the first take-off
    uint32_t jumps = 0;
    double flightSeconds = 0.0;  // the sum
    std::optional<double> wattsPerKg;
};

// What a series shows of Bosco's power: a timed test's whole, and for a
// 60-second test its four 15-second parts.
struct BoscoSummary {
    bool timed = false;  // a timed test with its time: the rest means something
    double testSeconds = 0.0;
    std::optional<double> wattsPerKg;
    std::vector<BoscoPart> parts;
};

class BoscoPower {
public:
    static constexpr double kGravity = 9.81;

    // None without a jump or when the flights fill the whole time.
    static std::optional<double> WattsPerKg(double flightSeconds, double testSeconds,
                                            uint32_t jumps);
    // The whole test of `testSeconds` from the series' first take-off.
    static std::optional<double> Of(const ResultSet& series, double testSeconds);
    // The test cut in parts of `partSeconds` (the last one shorter when the
    // time is not a multiple).
    static std::vector<BoscoPart> Parts(const ResultSet& series, double testSeconds,
                                        double partSeconds);
    // The one rule of what a series shows, for every front end.
    static BoscoSummary Summary(const ResultSet& series);
    // The one wording of it, in the interface's language: "平均パワー 30.73
    // W/kg" ("-" without a value; empty for no timed test), and for a long
    // test "15 秒ごと 31.20 / 30.11 / ... W/kg" (empty without parts).
    static std::string Said(const BoscoSummary& bosco);
    static std::string SaidParts(const BoscoSummary& bosco);
};

}  // namespace brumo
