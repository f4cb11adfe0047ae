// SPDX-License-Identifier: GPL-3.0-or-later
// One series on an athlete's trend: when it started (milliseconds since the
// epoch) and its heights' best, mean and spread (standard deviation), in cm.
#pragma once

#include <cstdint>

namespace brumo {

struct TrendPoint {
    int64_t msecs = 0;
    double bestCm = 0.0;
    double meanCm = 0.0;
    double spreadCm = 0.0;
};

}  // namespace brumo
