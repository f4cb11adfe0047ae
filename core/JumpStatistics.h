// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics of one quantity over a series. Positions are 1-based jump
// numbers held as whole-valued doubles.
#pragma once

#include <cstdint>
#include <vector>

namespace brumo {

struct JumpStatistics {
    double mean = 0.0;
    double standardDeviation = 0.0;
    double maximum = 0.0;
    double maximumPosition = 0.0;
    double minimum = 0.0;
    double minimumPosition = 0.0;

    // Of `values` (not empty) at `jumps` (1-based; empty: jump k is value k).
    // Ties go to the later jump.
    static JumpStatistics Of(const std::vector<double>& values,
                             const std::vector<uint32_t>& jumps = {});
};

}  // namespace brumo
