// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#include <vector>

#include "display/MainViewDisplay.h"
#include "platform/NumberText.h"
#include "tests/support/EditableDocument.h"

namespace brumo {
namespace {

class NoMessages : public MessageHost {
public:
    void ShowMessage(const std::string& text, bool) override { messages.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> messages;
};

class MainView : public ::testing::Test {
protected:
    MainViewDisplay& Display() {
        display = std::make_unique<MainViewDisplay>(doc, host, statistics);
        return *display;
    }
    // Stores jumps with these flight times (seconds) and their statistics.
    void Jumps(const std::vector<double>& flights) {
        uint32_t t = 1000000;
        for (double f : flights) {
            doc.series.AppendInstant(t);
            doc.series.AppendInstant(t + static_cast<uint32_t>(f * 1e6));
            t += 5000000;
        }
        int32_t error = 0;
        ASSERT_TRUE(doc.series.ComputeStatistics(flight, height, power, error));
    }

    test::EditableDocument doc;
    NoMessages host;
    SeriesStatistics statistics;
    JumpStatistics& flight = statistics.flight;
    JumpStatistics& height = statistics.height;
    JumpStatistics& power = statistics.power;
    std::unique_ptr<MainViewDisplay> display;
};

TEST_F(MainView, LayoutCases) {
    struct Case {
        const char* name;
        bool graphs[3];
        bool current, allHeights, statistics;
        int slot;  // S
        Box currentBox;
        int statisticsTop;
    };
    // Client 1000 x 800.
    const Case cases[] = {
        // h = 480; three graphs and the rows: S = 480 / 4.
        {"statistics shown",
         {true, true, true},
         true,
         true,
         true,
         120,
         {200, 40 + 360 + 6, 800, 40 + 360 + 60 - 5},
         530},
        // h = 720: S = 720 / 4.
        {"statistics hidden",
         {true, true, true},
         true,
         true,
         false,
         180,
         {200, 40 + 540 + 6, 800, 40 + 540 + 90 - 5},
         770},
        // One graph, both rows: S = h / 2; the row follows at top + 40 + S + 6.
        {"one graph",
         {false, true, false},
         true,
         true,
         true,
         240,
         {200, 40 + 240 + 6, 800, 40 + 240 + 120 - 5},
         530},
        // No graph, only the current value: top + 36.
        {"no graph",
         {false, false, false},
         true,
         false,
         true,
         480,
         {200, 36, 800, 30 + 240 - 5},
         530},
    };
    for (const Case& c : cases) {
        doc.settings = MeasurementSettings();
        for (int k = 0; k < 3; ++k) doc.settings.graphEnabled[k] = c.graphs[k];
        doc.settings.showCurrentValue = c.current;
        doc.settings.showAllHeights = c.allHeights;
        doc.settings.showStatistics = c.statistics;
        MainViewDisplay& d = Display();
        d.Resize(QSize(1000, 800));
        EXPECT_EQ(d.SlotHeight(), c.slot) << c.name;
        EXPECT_EQ(d.CurrentValueBox(), c.currentBox) << c.name;
        EXPECT_EQ(d.StatisticsTop(), c.statisticsTop) << c.name;
        int last = -1;
        for (int k = 0; k < 3; ++k) {
            if (c.graphs[k]) last = k;
        }
        if (last >= 0) {
            EXPECT_EQ(d.Graph(last).DataLayer().height(), c.slot + 20) << c.name;
            EXPECT_EQ(d.Graph(last).PlotWidth(), 1000 - 120) << c.name;
            EXPECT_EQ(d.Graph(last).PlotHeight(), c.slot - 26) << c.name;
        }
    }
}

TEST_F(MainView, FiveCellsOutlinedThreeFilled) {
    doc.settings.jumpsPerSet = 5;
    doc.graphJumpCount = 5;
    Jumps({0.4, 0.5, 0.6});
    MainViewDisplay& d = Display();
    d.Resize(QSize(1000, 800));
    d.SetInitialising(false);
    const QImage& picture = d.Paint();
    const Box& b = d.AllHeightsBox();
    EXPECT_EQ(d.HeightCellCount(), 5);
    const int midY = (b.top + b.bottom) / 2;
    // The four dividers of five cells are drawn in the background.
    for (int i = 1; i < 5; ++i) {
        const int x = b.left + (b.right - b.left) * i / 5;
        EXPECT_EQ(d.BackgroundSurface().pixel(x, midY), qRgb(0, 0, 0)) << i;
    }
    // Text darkens cells 1..3 only.
    auto darkIn = [&](int cell) {
        const int x1 = b.left + (b.right - b.left) * cell / 5 + 2;
        const int x2 = b.left + (b.right - b.left) * (cell + 1) / 5 - 2;
        int n = 0;
        for (int y = b.top + 2; y < b.bottom - 1; ++y)
            for (int x = x1; x < x2; ++x) n += picture.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    };
    for (int cell = 0; cell < 3; ++cell) EXPECT_GT(darkIn(cell), 0) << cell;
    for (int cell = 3; cell < 5; ++cell) EXPECT_EQ(darkIn(cell), 0) << cell;
}

TEST_F(MainView, TheOverlayIsAndedIntoTheBackground) {
    MainViewDisplay& d = Display();
    d.Resize(QSize(800, 600));
    EXPECT_TRUE(d.Paint().isNull());  // nothing while initialising
    d.SetInitialising(false);
    const QImage& picture = d.Paint();
    ASSERT_FALSE(picture.isNull());
    // The flight graph's frame (green, background) under a white overlay
    // stays; the header's black text over the white page darkens it.
    const CJumpGraph& g = d.Graph(0);
    EXPECT_EQ(picture.pixel(g.PlotLeft() - 1, g.Y() + g.PlotTop() + 5), qRgb(0, 225, 0));
    int dark = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 800; ++x) dark += picture.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(dark, 50);
}

TEST(Composition, IsABitwiseAndOfThePixels) {
    struct Case {
        QRgb background, overlay, result;
    };
    const Case cases[] = {
        {qRgb(0, 225, 0), qRgb(255, 255, 255), qRgb(0, 225, 0)},      // white leaves it
        {qRgb(0, 225, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},              // black darkens it
        {qRgb(0, 225, 0), qRgb(0, 255, 255), qRgb(0, 225, 0)},        // cyan on green
        {qRgb(227, 227, 227), qRgb(225, 0, 0), qRgb(225, 0, 0)},      // red on grid grey
        {qRgb(227, 227, 227), qRgb(0, 255, 255), qRgb(0, 227, 227)},  // not a blend, not a copy
    };
    for (const Case& c : cases) {
        QImage background(2, 1, QImage::Format_RGB32), overlay(2, 1, QImage::Format_RGB32);
        QImage target(2, 1, QImage::Format_RGB32);
        background.fill(c.background);
        overlay.fill(c.overlay);
        MainViewDisplay::AndInto(target, background, overlay);
        EXPECT_EQ(target.pixel(1, 0), c.result) << std::hex << c.overlay;
    }
}

TEST_F(MainView, TheFirstJumpOfAnAutomaticGraphSitsAtMidHeight) {
    doc.settings.jumpsPerSet = 3;
    doc.graphJumpCount = 3;
    Jumps({0.5});
    // The controller's rule: with all values equal the range snaps to [t, t].
    for (int k = 0; k < 3; ++k) {
        doc.settings.effectiveRangeUpper[k] = static_cast<float>(k == 0   ? flight.maximum
                                                                 : k == 1 ? height.maximum
                                                                          : 0.0);
        doc.settings.effectiveRangeLower[k] = doc.settings.effectiveRangeUpper[k];
    }
    MainViewDisplay& d = Display();
    d.Resize(QSize(1000, 800));
    const CJumpGraph& time = d.Graph(0);
    EXPECT_EQ(time.LabelText(CJumpGraph::kLeftTop), "1.500 ");
    EXPECT_EQ(time.LabelText(CJumpGraph::kLeftBottom), "-0.500 ");
    const CJumpGraph& h = d.Graph(1);
    EXPECT_EQ(h.LabelText(CJumpGraph::kLeftTop),
              NumberText::Fixed3(height.maximum * 100.0f + 1.0f) + " ");
    const int H = time.PlotHeight() - 3;
    const int mid = time.PlotTop() + 2 + H - static_cast<int>(1.0 * H / 2.0);
    EXPECT_EQ(time.DataLayer().pixel(time.PlotLeft() + 5, mid), qRgb(0, 0, 0));
    // The power graph's [0, 0] shows as [-1, 1] with the zero line at half height.
    const CJumpGraph& p = d.Graph(2);
    EXPECT_EQ(p.LabelText(CJumpGraph::kLeftTop), "1.000 ");
    EXPECT_EQ(p.LabelText(CJumpGraph::kLeftBottom), "-1.000 ");
    EXPECT_EQ(p.zeroLineOffset, p.PlotHeight() / 2);
}

TEST_F(MainView, StatisticsCellsInTheirUnits) {
    JumpStatistics h;
    h.standardDeviation = 0.02;
    h.maximumPosition = 3.0;
    EXPECT_EQ(MainViewDisplay::StatisticsText(h, 3, 100.0), "2.000");
    EXPECT_EQ(MainViewDisplay::StatisticsText(h, 3, 1.0), "0.020");
    EXPECT_EQ(MainViewDisplay::StatisticsText(h, 5, 100.0), "3");
}

TEST_F(MainView, ALongSeriesShowsItsLastTwentyHeights) {
    doc.settings.jumpsPerSet = 25;
    doc.graphJumpCount = 25;
    std::vector<double> flights;
    for (int i = 0; i < 25; ++i) flights.push_back(0.3 + 0.01 * i);
    Jumps(flights);
    MainViewDisplay& d = Display();
    d.Resize(QSize(1024, 768));
    d.SetInitialising(false);
    EXPECT_EQ(d.HeightCellCount(), MainViewDisplay::kHeightCells);
    EXPECT_FALSE(d.Paint().isNull());
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace brumo

namespace brumo {
namespace {

// In a narrow window a value wider than its cell is drawn smaller, whole and
// inside the cell, never cut at an edge (a cut "26.515 cm" reads 6.515).
TEST_F(MainView, ValuesTooWideForTheirCellsAreDrawnSmallerNotCut) {
    doc.settings.jumpsPerSet = 5;
    doc.graphJumpCount = 5;
    Jumps({0.465, 0.436, 0.471});
    MainViewDisplay& d = Display();
    for (int width : {1024, 560, 420}) {
        d.Resize(QSize(width, 700));
        for (uint32_t n = 1; n <= 3; ++n) d.PlotJump(n);
        QImage values(width, 700, QImage::Format_RGB32);
        values.fill(Qt::white);
        d.DrawValues(values);
        const Box& b = d.CurrentValueBox();
        const int quarter = b.left + (b.right - b.left) / 4, half = (b.left + b.right) / 2;
        // No ink on either side of a cell boundary: every text ends inside.
        for (int x : {b.left, quarter - 1, quarter, half - 1, half, b.right - 1}) {
            for (int y = b.top + 1; y < b.bottom - 1; ++y) {
                ASSERT_EQ(values.pixel(x, y), qRgb(255, 255, 255))
                    << width << " x " << x << " y " << y;
            }
        }
    }
}

}  // namespace
}  // namespace brumo

namespace brumo {
namespace {

// A replay draws each pixel column's run of values once, as its span: on a
// 100,000-jump series the graphs are the same pixels as drawing every value
// with a painter of its own.
TEST_F(MainView, AReplayDrawsTheSamePixelsAsEveryValueAlone) {
    std::vector<double> flights;
    uint32_t seed = 20261216;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        flights.push_back(0.3 + (seed >> 8) % 300000 / 1e6);
    }
    doc.settings.jumpsPerSet = 100000;
    doc.graphJumpCount = 100000;
    doc.settings.graphRangeType = {3, 3, 3};
    doc.settings.effectiveRangeUpper = {0.6f, 45.0f, 1.0f};
    doc.settings.effectiveRangeLower = {0.3f, 10.0f, -1.0f};
    Jumps(flights);
    MainViewDisplay& replayed = Display();
    replayed.Resize(QSize(1024, 768));
    MainViewDisplay one(doc, host, statistics);
    one.Resize(QSize(1024, 768));
    one.ClearDisplay(true);
    for (uint32_t n = 1; n <= doc.series.GetJumpCount(); ++n) one.PlotJump(n);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(replayed.Graph(k).DataLayer(), one.Graph(k).DataLayer()) << k;
    }
    const QImage& layer = replayed.Graph(0).DataLayer();
    int drawn = 0;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) drawn += layer.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_GT(drawn, 10000);  // the graph is full of values, not empty
}

// A catalogue in a language code page 932 cannot write: the height title.
class HeightTitle : public QTranslator {
public:
    explicit HeightTitle(const char* title) : title_(QString::fromUtf8(title)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) == "MainViewDisplay" && QString::fromUtf8(source) == u"跳躍高") {
            return title_;
        }
        return QString();
    }

private:
    QString title_;
};

// Interface texts stay Unicode up to the painter: a translator's
// "Sprunghöhe" is drawn as written (it used to go through code page 932 and
// come out as "?????"), and differs from "Sprungh?he" where the ö is.
TEST_F(MainView, ATranslationOutsideTheCodePageIsDrawnAsWritten) {
    doc.settings.graphEnabled = {true, true, true};
    auto picture = [&](const char* title) {
        HeightTitle catalogue(title);
        QCoreApplication::installTranslator(&catalogue);
        MainViewDisplay& d = Display();
        d.Resize(QSize(1024, 768));
        d.SetInitialising(false);
        QImage image = d.Paint().copy();
        QCoreApplication::removeTranslator(&catalogue);
        return image;
    };
    const QImage umlaut = picture("Sprunghöhe");
    const QImage question = picture("Sprungh?he");
    const QImage marks = picture("??????????");
    ASSERT_FALSE(umlaut.isNull());
    EXPECT_NE(umlaut, question);
    EXPECT_NE(umlaut, marks);
    if (const char* keep = std::getenv("BRUMO_KEEP_PICTURE")) umlaut.save(QString::fromUtf8(keep));
}

// A power formula adds a fourth statistics column (watts) to the right of
// the station's three; with none the table ends where it always did.
TEST_F(MainView, APowerFormulaAddsTheWattsColumn) {
    doc.series.subjectWeightKg = 70.0f;
    doc.settings.subjectWeightKg = 70.0f;
    Jumps({0.45, 0.50, 0.48});
    auto inkRightOfTheTable = [&](PowerFormula formula) {
        doc.powerFormula = formula;
        int32_t error = 0;
        EXPECT_TRUE(doc.series.ComputeStatistics(flight, height, power, error, formula));
        MainViewDisplay& d = Display();
        d.Resize(QSize(1024, 768));
        d.SetInitialising(false);
        const QImage& picture = d.Paint();
        int dark = 0;
        const int right = 1024 / 2 + 1024 / 4 + 4;  // past the third column's line
        for (int y = d.StatisticsTop() + 2; y < 760; ++y) {
            for (int x = right; x < 1000; ++x) dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        }
        return dark;
    };
    EXPECT_EQ(inkRightOfTheTable(PowerFormula::kNone), 0);
    EXPECT_GT(inkRightOfTheTable(PowerFormula::kHarman), 100);
    EXPECT_GT(power.maximum, 0.0);
}

// A rebound series: the third graph draws the RJ index (nothing for the
// first jump, which has no contact time), the table gains the contact and
// RJ columns, and the dashed fatigue line with its slope (black text) comes
// only once the series is complete.
TEST_F(MainView, AReboundSeriesDrawsItsRjIndexAndTheFatigueLineWhenComplete) {
    doc.series.rebound = true;
    doc.series.breaks = {1};
    doc.settings.jumpsPerSet = 6;
    doc.graphJumpCount = 6;
    doc.settings.graphRangeType = {3, 3, 3};
    doc.settings.effectiveRangeUpper = {0.6f, 45.0f, 3.0f};
    doc.settings.effectiveRangeLower = {0.3f, 10.0f, 0.0f};
    const double contacts[] = {0.18, 0.20, 0.22, 0.25, 0.30};
    auto blackIn = [](const QImage& layer) {
        int black = 0;
        for (int y = 0; y < layer.height(); ++y)
            for (int x = 0; x < layer.width(); ++x) black += layer.pixel(x, y) == qRgb(0, 0, 0);
        return black;
    };
    uint32_t t = 1000000;
    for (int n = 1; n <= 6; ++n) {
        doc.series.AppendInstant(t);
        doc.series.AppendInstant(t + 500000);
        t += 500000 + (n <= 5 ? static_cast<uint32_t>(contacts[n - 1] * 1e6) : 0);
        int32_t error = 0;
        ASSERT_TRUE(SeriesStatistics::Compute(doc.series, PowerFormula::kNone, statistics, error));
        MainViewDisplay& d = Display();
        d.Resize(QSize(1024, 768));
        EXPECT_EQ(d.StatisticsColumns(), 5);
        const CJumpGraph& rj = d.Graph(2);
        EXPECT_EQ(blackIn(rj.DataLayer()) > 0, n == 6) << "after jump " << n;
        // The first jump's stretch of the axis stays empty.
        const int firstStep = (rj.PlotWidth() - 1) / 6;
        for (int x = rj.PlotLeft() + 2; x < rj.PlotLeft() + firstStep - 1; ++x) {
            for (int y = rj.PlotTop(); y < rj.PlotTop() + rj.PlotHeight(); ++y) {
                ASSERT_EQ(rj.DataLayer().pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
    EXPECT_LT(statistics.rebound.rjSlopePerJump, 0.0);  // longer contacts: tiring
}

}  // namespace
}  // namespace brumo
