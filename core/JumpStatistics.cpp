// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JumpStatistics.h"

#include <cmath>

namespace brumo {

JumpStatistics JumpStatistics::Of(const std::vector<double>& v,
                                  const std::vector<uint32_t>& jumps) {
    JumpStatistics s;
    const size_t n = v.size();
    if (n == 0) return s;
    // The given jump numbers are used only when there is one for each value; otherwise the value's
    // place plus one stands in.
    auto jump = [&](size_t k) { return static_cast<double>(jumps.size() == n ? jumps[k] : k + 1); };
    s.maximum = v[0];
    s.minimum = v[0];
    s.maximumPosition = jump(0);
    s.minimumPosition = jump(0);
    double sum = 0.0;
    for (size_t k = 0; k < n; ++k) {
        // >= and <=: ties go to the later jump.
        if (v[k] >= s.maximum) {
            s.maximum = v[k];
            s.maximumPosition = jump(k);
        }
        if (v[k] <= s.minimum) {
            s.minimum = v[k];
            s.minimumPosition = jump(k);
        }
        sum += v[k];
    }
    s.mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (double x : v) {
        squares += (x - s.mean) * (x - s.mean);
    }
    // Divides by n, not n - 1: the deviation of these values themselves, not an estimate from a
    // sample. For 2 and 4 the mean is 3, the squares sum to 2 and the result is 1. A single value
    // gives 0.
    s.standardDeviation = std::sqrt(squares / static_cast<double>(n));
    return s;
}

}  // namespace brumo
