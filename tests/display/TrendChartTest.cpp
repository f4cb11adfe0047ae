// SPDX-License-Identifier: GPL-3.0-or-later
// The trend chart's numbers and pointer, without a window: the slope is the
// least-squares line of the best heights in cm per month, the point under
// the pointer is the one drawn there, and the ticks are round.
#include "display/TrendChart.h"

#include <QImage>

#include <gtest/gtest.h>

#include "display/ChartFrame.h"

namespace brumo {
namespace {

constexpr int64_t kDay = 86400000;

TEST(TrendChart, TheSlopeIsTheLeastSquaresLineInCmPerMonth) {
    const double perDay = 1.0 / TrendChart::kDaysPerMonth;  // 1 cm a month
    std::vector<TrendPoint> points;
    for (int d : {0, 10, 40, 41, 90}) points.push_back({d * kDay, 30.0 + d * perDay, 28.0, 1.0});
    double slope = 0, at = 0;
    ASSERT_TRUE(TrendChart::Trend(points, slope, at, 0));
    EXPECT_NEAR(slope, 1.0, 1e-9);
    EXPECT_NEAR(at, 30.0, 1e-9);
    // Scatter around a line: the fit, not the ends.
    points = {{0, 31.0, 0, 0}, {kDay * 30, 29.0, 0, 0}, {kDay * 60, 33.0, 0, 0}, {kDay * 90, 31.0, 0, 0}};
    ASSERT_TRUE(TrendChart::Trend(points, slope, at, 0));
    EXPECT_NEAR(slope, 60.0 / 4500.0 * TrendChart::kDaysPerMonth, 1e-9);  // Sxy / Sxx a day
    // One date, or one point: no trend.
    EXPECT_FALSE(TrendChart::Trend({{kDay, 30, 0, 0}, {kDay, 31, 0, 0}}, slope, at, 0));
    EXPECT_FALSE(TrendChart::Trend({{kDay, 30, 0, 0}}, slope, at, 0));
    EXPECT_EQ(TrendChart::SlopeText(0.854), QString::fromUtf8("傾向 +0.85 cm/月"));
    EXPECT_EQ(TrendChart::SlopeText(-1.2), QString::fromUtf8("傾向 -1.20 cm/月"));
}

TEST(TrendChart, ThePointUnderThePointerIsFound) {
    TrendChart chart;
    chart.SetLines({{QStringLiteral("a"), {{kDay * 5, 32, 30, 1}, {0, 30, 28, 1}}}});  // any order
    const QRectF area(0, 0, 600, 300);
    // Drawn oldest first: the right end of the plot is the newer point.
    int line = -1, point = -1;
    bool found = false;
    for (int x = 0; x < 600 && !found; x += 2) {
        for (int y = 0; y < 300 && !found; y += 2) {
            found = chart.PointAt(area, QPointF(x, y), line, point) && point == 1;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(chart.Lines()[0].points[1].bestCm, 32.0);
    EXPECT_FALSE(chart.PointAt(area, QPointF(300, 150), line, point));  // nothing in between
    // It paints, hovered or not, empty or not.
    QImage image(600, 300, QImage::Format_RGB32);
    QPainter p(&image);
    chart.SetHovered(0, 1);
    chart.Paint(p, area, QPalette());
    TrendChart().Paint(p, area, QPalette());
}

TEST(ChartFrame, TicksAreRoundAndCoverTheRange) {
    struct Case {
        double low, high;
        std::vector<double> ticks;
    } cases[] = {
        {26.3, 37.4, {25, 30, 35, 40}},
        {0.21, 0.58, {0.2, 0.3, 0.4, 0.5, 0.6}},
        {30, 30, {28, 29, 30, 31, 32}},  // one value: a little room around it
    };
    for (const Case& c : cases) {
        double low = c.low, high = c.high;
        const std::vector<double> ticks = ChartFrame::Ticks(low, high, 5);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low;
        for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.low;
        EXPECT_LE(low, c.low);
        EXPECT_GE(high, c.high);
    }
}

}  // namespace
}  // namespace brumo
