// SPDX-License-Identifier: GPL-3.0-or-later
// The least-squares line the rebound fatigue line and the athlete's trend
// share: exact on points of a line, none through points on one x, and no
// precision lost to large x (days since an epoch).
#include "core/LineFit.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

TEST(LineFit, FitsWhatIsThereAndRefusesWhatIsNot) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
        double minSpread;
        bool fits;
        double slope, intercept;
    };
    const std::vector<Case> cases = {
        {"on a line", {1, 2, 3, 4}, {3, 5, 7, 9}, 0.0, true, 2.0, 1.0},
        {"scattered", {0, 1, 2}, {1, 3, 2}, 0.0, true, 0.5, 1.5},
        {"far from zero", {20000, 20001, 20002}, {30, 31, 32}, 1e-12, true, 1.0, -19970.0},
        {"one point", {5}, {1}, 0.0, false, 0, 0},
        {"all on one x", {3, 3, 3}, {1, 2, 3}, 0.0, false, 0, 0},
        {"spread below the bound", {0, 1e-7}, {1, 2}, 1e-12, false, 0, 0},
    };
    for (const Case& c : cases) {
        LineFit::Line line;
        EXPECT_EQ(LineFit::Fit(c.x, c.y, c.minSpread, line), c.fits) << c.what;
        if (!c.fits) continue;
        EXPECT_NEAR(line.slope, c.slope, 1e-9) << c.what;
        EXPECT_NEAR(line.intercept, c.intercept, 1e-6) << c.what;
    }
}

}  // namespace
}  // namespace brumo
