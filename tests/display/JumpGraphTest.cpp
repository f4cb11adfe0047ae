// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/CJumpGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Cp932.h"

namespace brumo {
namespace {

const QRgb kGreen = qRgb(0, 225, 0);
const QRgb kGrey = qRgb(227, 227, 227);
const QRgb kWhite = qRgb(255, 255, 255);

// A graph of 400 x 200 with a plot area of 300 x 150 at (60, 21).
class JumpGraph : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(g.Create(0, 0, 400, 200, 300, 150)); }
    QRgb Bg(int x, int y) const { return g.BackgroundLayer().pixel(x, y); }
    QRgb Data(int x, int y) const { return g.DataLayer().pixel(x, y); }
    // The rows of the background layer's plot area that are grid-grey.
    std::vector<int> GridRows() const {
        std::vector<int> rows;
        for (int y = g.PlotTop(); y < g.PlotTop() + g.PlotHeight(); ++y) {
            if (Bg(g.PlotLeft() + 10, y) == kGrey) rows.push_back(y);
        }
        return rows;
    }
    // The topmost row of the data layer's column x drawn in colour `c`, or -1.
    int RowAt(int x, QRgb c) const {
        for (int y = 0; y < g.DataLayer().height(); ++y) {
            if (Data(x, y) == c) return y;
        }
        return -1;
    }
    CJumpGraph g;
};

TEST_F(JumpGraph, FrameAndZeroLine) {
    g.zeroLineOffset = 40;
    ASSERT_TRUE(g.DrawBackground(1.0f, -1.0f));
    const int l = g.PlotLeft(), t = g.PlotTop(), w = g.PlotWidth(), h = g.PlotHeight();
    for (int y = t; y <= t + h; ++y) {
        EXPECT_EQ(Bg(l - 1, y), kGreen) << y;  // one pixel left of the plot area
        EXPECT_EQ(Bg(l + w, y), kGreen) << y;  // on its right edge
    }
    for (int x = l - 1; x <= l + w; ++x) {
        EXPECT_EQ(Bg(x, t + h), kGreen) << x;  // on its bottom edge
        EXPECT_EQ(Bg(x, t), kGreen) << x;
    }
    EXPECT_EQ(Bg(l, t + 1), kWhite);
    EXPECT_EQ(Bg(l + 5, t + 40), kGreen);  // the zero line
    EXPECT_EQ(Bg(l + 5, t + 41), kWhite);
    g.zeroLineOffset = CJumpGraph::kNoZeroLine;
    ASSERT_TRUE(g.DrawBackground(1.0f, -1.0f));
    EXPECT_EQ(Bg(l + 5, t + 40), kWhite);
}

TEST_F(JumpGraph, GridLinesAtTheNonZeroMultiplesInsideTheRange) {
    struct Case {
        float upper, lower, step;
        std::vector<float> values;  // where lines must be
    };
    const Case cases[] = {
        {40.0f, -25.0f, 10.0f, {-20, -10, 10, 20, 30}},
        {0.7f, 0.3f, 1.0f, {}},
        {-5.0f, -25.0f, 10.0f, {-20, -10}},
        {35.0f, 5.0f, 10.0f, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        g.zeroLineOffset = CJumpGraph::kNoZeroLine;
        g.gridStep = c.step;
        ASSERT_TRUE(g.DrawBackground(c.upper, c.lower));
        std::vector<int> expected;
        for (float v : c.values) {
            const float d = (1.0f - (v - c.lower) / (c.upper - c.lower)) *
                            static_cast<float>(g.PlotHeight() - 1);
            expected.push_back(g.PlotTop() + static_cast<int>(d));
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(GridRows(), expected) << c.upper << " " << c.lower;
    }
    g.gridStep = 10.0f;
    EXPECT_FALSE(g.DrawBackground(1.0f, 1.0f));  // lower >= upper with a grid
    EXPECT_FALSE(g.DrawGrid(1.0f, 2.0f));
}

TEST_F(JumpGraph, PlotValueSegments) {
    // H = plotHeight - 3 = 147: upper maps to plotTop + 2, lower to plotTop + 149.
    const int top = g.PlotTop() + 2, bottom = g.PlotTop() + g.PlotHeight() - 1;
    int x = 0;
    double fraction = 0.0;
    ASSERT_TRUE(g.PlotValue(0.5, 1.0, 0.0, 3, x, fraction, true));
    const int x0 = g.PlotLeft() + 1;
    const int mid = top + 147 - static_cast<int>(0.5 * 147);
    EXPECT_EQ(RowAt(x0, qRgb(0, 0, 0)), mid);
    EXPECT_EQ(RowAt(x0 + 50, qRgb(0, 0, 0)), mid);  // the first value is flat
    EXPECT_EQ(x, 99);
    ASSERT_TRUE(g.PlotValue(2.0, 1.0, 0.0, 3, x, fraction, false));  // above upper: sloped to the top
    EXPECT_EQ(x, 199);
    EXPECT_EQ(RowAt(x0 + 199, qRgb(0, 0, 0)), top);
    EXPECT_LT(RowAt(x0 + 150, qRgb(0, 0, 0)), mid);
    EXPECT_GT(RowAt(x0 + 150, qRgb(0, 0, 0)), top);
    ASSERT_TRUE(g.PlotValue(1.0, 1.0, 0.0, 3, x, fraction, false));  // remembered as upper: flat
    EXPECT_EQ(RowAt(x0 + 199 + 50, qRgb(0, 0, 0)), top);
    ASSERT_TRUE(g.PlotValue(-5.0, 1.0, 0.0, 3, x, fraction, false));  // below lower
    EXPECT_EQ(RowAt(x0 + 400, qRgb(0, 0, 0)), -1);
    EXPECT_NE(RowAt(x0 + 298 + 1, qRgb(0, 0, 0)), -1);
    (void)bottom;
    EXPECT_FALSE(g.PlotValue(0.5, 0.0, 1.0, 3, x, fraction, false));  // inverted range
}

TEST_F(JumpGraph, EqualBoundsSitAtMidHeightAndColoursAreKeptApart) {
    ASSERT_TRUE(g.SetFgColor(2));
    int x = 0;
    double fraction = 0.0;
    ASSERT_TRUE(g.PlotValue(5.0, 5.0, 5.0, 10, x, fraction, true));
    const int yMid = g.PlotTop() + 2 + 147 - static_cast<int>(1.0 * 147 / 2.0);
    EXPECT_EQ(RowAt(g.PlotLeft() + 1, qRgb(225, 0, 0)), yMid);
    EXPECT_FALSE(g.SetFgColor(0));
    EXPECT_FALSE(g.SetFgColor(9));
    EXPECT_EQ(g.ColorIndex(), 2);
}

TEST_F(JumpGraph, TheRemainderOfTheDivisionIsSpread) {
    CJumpGraph narrow;
    ASSERT_TRUE(narrow.Create(0, 0, 200, 100, 101, 60));  // plotWidth - 1 = 100
    int x = 0;
    double fraction = 0.0;
    std::vector<int> steps;
    for (int i = 0; i < 3; ++i) {
        const int before = x;
        narrow.PlotValue(0.0, 1.0, -1.0, 3, x, fraction, i == 0);
        steps.push_back(x - before);
    }
    EXPECT_EQ(steps, (std::vector<int>{33, 33, 34}));
    // More values than pixels: mostly zero steps, drawn as vertical segments.
    CJumpGraph tiny;
    ASSERT_TRUE(tiny.Create(0, 0, 100, 100, 11, 60));  // plotWidth - 1 = 10
    x = 0;
    fraction = 0.0;
    int zeroSteps = 0;
    for (int i = 0; i < 30; ++i) {
        const int before = x;
        tiny.PlotValue(i % 2 ? 1.0 : -1.0, 1.0, -1.0, 30, x, fraction, i == 0);
        zeroSteps += x == before ? 1 : 0;
    }
    EXPECT_GE(zeroSteps, 19);
    EXPECT_LE(x, 10);
    int dark = 0;
    for (int y = 0; y < 100; ++y) dark += tiny.DataLayer().pixel(tiny.PlotLeft() + 1, y) != kWhite;
    EXPECT_GT(dark, 20);  // a vertical segment in the first column
    EXPECT_FALSE(tiny.ClearPlot(12));
    EXPECT_TRUE(tiny.ClearPlot(11));
    EXPECT_EQ(tiny.DataLayer().pixel(tiny.PlotLeft() + 1, 40), kWhite);
}

TEST_F(JumpGraph, AShorterTitleWhitensTheBoxOfTheLongerOne) {
    ASSERT_TRUE(g.DrawBackground(1.0f, -1.0f));
    auto darkIn = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += Bg(x, y) == qRgb(0, 0, 0);
        return n;
    };
    const std::string longTitle = Cp932::Bytes("とても長い題名の文字列");  // 22 bytes
    g.SetTitle(longTitle);
    // The box of a text of n bytes: x from the centring rule, width n * 11 / 2.
    const int n = static_cast<int>(longTitle.size());
    const int x = static_cast<int>(300 * 0.5f + 60 - n * 0.5f * 11 * 0.5f);
    const QRect oldBox(x, g.PlotTop() - 11, n * 11 / 2, 11);
    const QRect leftPart(oldBox.left(), oldBox.top(), 30, 10);
    EXPECT_GT(darkIn(leftPart), 0);
    g.SetTitle("");  // empty: kept
    EXPECT_EQ(g.LabelText(CJumpGraph::kTitle), longTitle);
    g.SetTitle(Cp932::Bytes("短"));
    EXPECT_EQ(darkIn(leftPart), 0);  // the old text's left part is gone
    EXPECT_EQ(g.LabelText(CJumpGraph::kTitle), Cp932::Bytes("短"));
}

}  // namespace
}  // namespace brumo
