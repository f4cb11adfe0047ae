// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics of one quantity over a series. Positions are 1-based jump
// numbers held as whole-valued doubles.
#pragma once

namespace brumo {

struct JumpStatistics {
    double mean = 0.0;
    double standardDeviation = 0.0;
    double maximum = 0.0;
    double maximumPosition = 0.0;
    double minimum = 0.0;
    double minimumPosition = 0.0;
};

}  // namespace brumo
