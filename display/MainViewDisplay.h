// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's picture: the subject header, up to three line graphs
// (flight time, jump height, power — or the RJ index for rebound jumps),
// the current-value row, the all-heights
// row and the statistics table, laid out on the client size and drawn off
// screen into three surfaces:
//  - background: what changes only on layout (page, graph backgrounds, row
//    outlines, the statistics grid and its labels);
//  - overlay: the texts (header, numbers), drawn again where they changed;
//  - composition: the background with the overlay and the graphs' data
//    ANDed in, the image the window shows, composed again only where
//    something changed (the new segment of each graph, the value rows).
// It implements the drawing side of the controller's host; the window only
// hands it a size and shows Paint()'s image. Reads the document and the
// controller's statistics. Lives on the UI thread.
//
// Pixels are device pixels of the image: the window shows the image at a
// device-pixel ratio of 1, so on a high-density screen the layout keeps its
// pixel arithmetic and Qt scales the image.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DisplayHost.h"
#include "core/MessageHost.h"
#include "core/ReboundJumps.h"
#include "core/SeriesStatistics.h"
#include "core/StationDocument.h"
#include "display/CJumpGraph.h"

namespace brumo {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Box&) const = default;
};

class MainViewDisplay : public DisplayHost {
public:
    // One graph component for each graph the station draws (flight,
    // height, power); the settings file's other graph entries are kept in
    // the file only.
    static constexpr int kGraphs = kGraphSlots;
    // The heights kept for the all-heights row; a longer series shows its
    // last kHeightCells jumps there (see DrawValues).
    static constexpr int kHeightCells = 20;

    // `statistics` is read at each drawing (the controller's, kept current).
    MainViewDisplay(const StationDocument& doc, MessageHost& messages,
                    const SeriesStatistics& statistics);
    MainViewDisplay(const MainViewDisplay&) = delete;
    MainViewDisplay& operator=(const MainViewDisplay&) = delete;

    // Builds the surfaces at the client size, lays out, draws the background
    // and replays every stored jump (the initial update and every resize).
    void Resize(QSize client);
    // Nothing is painted while initialising (until the initial update ends).
    void SetInitialising(bool initialising) { initialising_ = initialising; }
    // Composes what changed within `area` (background copied, overlay drawn
    // and ANDed in, the graphs' data ANDed in) and returns the composition
    // surface (empty while initialising); the rest of the picture is as it was.
    const QImage& Paint(const QRegion& area);
    // The same for the whole picture.
    const QImage& Paint();
    // What changed and is not composed yet.
    const QRegion& Pending() const { return pending_; }
    // Composes anew at the next Paint even if nothing changed (benchmarks).
    void MarkChanged() { pending_ = Whole(); }
    // Called with the part of the picture to show again (PlotJump: the new
    // segments and the value rows; a rebuild: everything).
    std::function<void(const QRegion& area)> invalidate;

    // DisplayHost.
    void ClearDisplay(bool clearPlots) override;
    void RebuildDisplay(bool erase) override;
    void PlotJump(uint32_t n) override;
    void Repaint() override {
        if (invalidate) invalidate(pending_);
    }

    // The steps, public for the tests.
    void LayoutGraphs();
    void DrawBackgroundSurface();
    void DrawValues(QImage& surface) const;
    void ClearDisplayValues();
    void ResetPlotting();
    // Plots every stored jump again (Resize, RebuildDisplay).
    void ReplayJumps();

    const CJumpGraph& Graph(int k) const { return graphs_[k]; }
    const QImage& BackgroundSurface() const { return background_; }
    int StatisticsTop() const { return statisticsTop_; }
    const Box& CurrentValueBox() const { return currentValueBox_; }
    const Box& AllHeightsBox() const { return allHeightsBox_; }
    int SlotHeight() const { return slotHeight_; }
    // The cells of the all-heights row: min(jumpsPerSet, kHeightCells).
    int HeightCellCount() const;
    // The text of statistics row `row` (2..7) of a column: "%d" for the two
    // jump-number rows, else the value with `decimals` (the jump table's:
    // 3, whole watts for power), centimetres in the height column.
    static std::string StatisticsText(const JumpStatistics& s, int row, double scale,
                                      int decimals = 3);
    // The statistics table's row titles, the same on the screen and in the
    // series report: "項目", "単位", then the six rows StatisticsText fills
    // (sources of the translation context "MainViewDisplay").
    static constexpr int kStatisticsRows = 8;
    static const char* StatisticsRowTitle(int row);
    // The label column, flight and height, power when a formula is chosen,
    // contact time and RJ index for rebound jumps.
    int StatisticsColumns() const;
    // target = background AND overlay, pixel by pixel (bitwise): white in
    // the overlay leaves the background, black darkens it, colours mix
    // channel-wise.
    static void AndInto(QImage& target, const QImage& background, const QImage& overlay);
    // The same within `area` of the target, with the overlay's top-left
    // corner at `overlayOrigin` of the target.
    static void AndInto(QImage& target, const QImage& background, const QImage& overlay,
                        const QRect& area, QPoint overlayOrigin);

private:
    bool GraphShown(int k) const;
    bool Rebound() const { return doc_.Series().rebound; }
    std::vector<SeriesStatistics::Column> StatisticsColumnList() const;
    // The table's left edge and its column and row sizes.
    struct TableGrid {
        int left, column, row;
    };
    TableGrid StatisticsGrid() const;
    // The dashed least-squares line over the RJ graph of a complete rebound
    // series (fatigue), with its slope.
    void DrawFatigueLine();
    QRect Whole() const { return QRect(QPoint(0, 0), client_); }
    // The places of the numbers a landing changes (all text places but the header).
    QRegion ValueRegion() const;
    // One text of the picture: its cell, the text and its font (the header
    // first, then the value places in drawing order).
    struct TextCell {
        QRect cell;
        QString text;
        const QFont* font = nullptr;
        int alignment = Qt::AlignHCenter;
        bool operator==(const TextCell&) const = default;
    };
    std::vector<TextCell> TextCells() const;
    void DrawCells(QImage& surface, const std::vector<TextCell>& cells) const;
    // The cells whose text differs from what the overlay holds.
    QRegion ChangedCells();
    // Draws the overlay's cells whose text changed (all after a new layout).
    void UpdateOverlay();
    // Marks `area` changed and asks for it to be shown (not while replaying).
    void Changed(const QRegion& area);
    void DrawStatisticsGrid(QImage& surface) const;
    // The places of the overlay that can hold text: the header band, the
    // value rows and the statistics values.
    void CollectContentRects();

    const StationDocument& doc_;
    MessageHost& messages_;
    const SeriesStatistics& statistics_;
    std::array<CJumpGraph, kGraphs> graphs_;
    QImage background_, overlay_, composition_;
    QSize client_;
    int statisticsTop_ = 0;
    int slotHeight_ = 0;
    Box currentValueBox_, allHeightsBox_;
    std::array<int, kGraphs> plotXPosition_{};
    std::array<double, kGraphs> plotFraction_{};
    std::array<bool, kGraphs> plotFirst_{};
    std::array<double, kHeightCells> jumpHeights_{};
    uint32_t currentJumpNumber_ = 0;
    double currentFlightTime_ = 0.0;
    double currentHeight_ = 0.0;
    ReboundValues currentRebound_;
    // The series the layout was made for was a rebound one (its value row
    // and table differ).
    bool laidOutRebound_ = false;
    // Where the third graph's line stood after each jump (the fatigue line
    // starts and ends on jumps).
    std::vector<int> thirdGraphX_;
    bool initialising_ = true;
    bool replaying_ = false;
    QRegion pending_;                     // changed, not composed yet
    std::vector<QRect> textRects_;        // the header first, then the value places
    std::vector<TextCell> overlayCells_;  // what the overlay holds; empty: nothing valid
    // The texts PlotJump found, for the compose that follows (no value or
    // layout change in between: each of those drops them).
    std::optional<std::vector<TextCell>> nextCells_;
    struct Fonts {
        QFont header, currentValue, allHeights, statistics;
    } fonts_;
};

}  // namespace brumo
