// SPDX-License-Identifier: GPL-3.0-or-later
// The least-squares straight line through points: the fatigue line of
// rebound jumps and the trend of an athlete's series.
#pragma once

#include <vector>

namespace brumo {

class LineFit {
public:
    struct Line {
        double slope = 0.0;
        double intercept = 0.0;  // the value at x = 0
    };
    // False with fewer than two points, or when the x values spread no
    // more than `minSpread` (their summed squared distance from the mean):
    // no line is drawn through points that stand on one x.
    static bool Fit(const std::vector<double>& x, const std::vector<double>& y, double minSpread,
                    Line& line);
};

}  // namespace brumo
