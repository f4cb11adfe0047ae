// SPDX-License-Identifier: GPL-3.0-or-later
// The trend chart's texts and pointer, without a window: the legend's
// slope, time labels that read, the point under the pointer is the one
// drawn there, and the ticks are round.
#include "display/TrendChart.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include "display/ChartFrame.h"

namespace brumo {
namespace {

constexpr int64_t kDay = 86400000;

TrendPoint Point(int64_t msecs, double best, double mean, double spread) {
    TrendPoint q;
    q.msecs = msecs;
    q.dayMsecs = msecs / kDay * kDay;
    q.best = best, q.mean = mean, q.spread = spread;
    return q;
}

// The legend says the slope per 30 days in the line's unit, or that there
// are not enough days for one.
TEST(TrendChart, TheLegendGivesTheSlopeOnlyFromEnoughDays) {
    TrendChart chart;
    chart.SetLines({TrendChart::LineOf(QStringLiteral("a"), JumpType::kCmj,
                                       {Point(0, 30, 28, 1), Point(7 * kDay, 31, 28, 1),
                                        Point(14 * kDay, 32, 28, 1)}),
                    TrendChart::LineOf(QStringLiteral("b"), JumpType::kRj,
                                       {Point(0, 2.1, 2, 0.1), Point(kDay / 24, 2.2, 2, 0.1)})});
    EXPECT_EQ(TrendChart::LegendText(chart.Lines()[0], chart.Summaries()[0]),
              QString::fromUtf8("a — CMJ  傾向 +4.29 cm/30日"));
    EXPECT_EQ(TrendChart::LegendText(chart.Lines()[1], chart.Summaries()[1]),
              QString::fromUtf8("b — RJ  傾向: 日数が足りません"));
}

// The time axis: hours within a day, days, months over a year; each label
// once, and all of them side by side within the width.
TEST(TrendChart, TimeLabelsAreDistinctAndFit) {
    const QFont font;
    const QFontMetricsF fm(font);
    const int64_t start = QDateTime(QDate(2026, 3, 2), QTime(9, 0)).toMSecsSinceEpoch();
    struct Case {
        const char* span;
        int64_t length;
        double width;
    } const cases[] = {
        {"a morning", 3 * 3600000, 500}, {"a day", kDay - 1, 300}, {"a week", 7 * kDay, 500},
        {"a week, wide", 7 * kDay, 1000}, {"a year", 365 * kDay, 700},     {"a year, narrow", 365 * kDay, 200},
    };
    for (const Case& c : cases) {
        const auto ticks = TrendChart::TimeTicks(start, start + c.length, c.width, fm);
        ASSERT_GE(ticks.size(), 1u) << c.span;
        double widths = 0;
        for (size_t i = 0; i < ticks.size(); ++i) {
            widths += fm.horizontalAdvance(ticks[i].second);
            EXPECT_GE(ticks[i].first, static_cast<double>(start)) << c.span;
            EXPECT_LE(ticks[i].first, static_cast<double>(start + c.length)) << c.span;
            for (size_t j = 0; j < i; ++j) EXPECT_NE(ticks[i].second, ticks[j].second) << c.span;
        }
        EXPECT_LE(widths, c.width) << c.span;
    }
}

TEST(TrendChart, ThePointUnderThePointerIsFound) {
    TrendChart chart;
    chart.SetLines({{QStringLiteral("a"), {Point(kDay * 5, 32, 30, 1), Point(0, 30, 28, 1)}}});  // any order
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
    EXPECT_EQ(chart.Summaries()[0].points[1].best, 32.0);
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
