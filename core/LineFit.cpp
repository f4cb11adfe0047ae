// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LineFit.h"

#include <cstddef>

namespace brumo {

bool LineFit::Fit(const std::vector<double>& x, const std::vector<double>& y, double minSpread,
                  Line& line) {
    const size_t n = x.size();
    if (n < 2 || y.size() != n) return false;
    double sx = 0, sy = 0;
    for (size_t i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    // About the means: sums of large x (days since an epoch) lose nothing.
    const double mx = sx / static_cast<double>(n), my = sy / static_cast<double>(n);
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    if (sxx <= minSpread) return false;
    line.slope = sxy / sxx;
    line.intercept = my - line.slope * mx;
    return true;
}

}  // namespace brumo
