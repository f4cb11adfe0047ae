// SPDX-License-Identifier: GPL-3.0-or-later
// One line graph of a series, one value per jump, drawn into two layers of
// the graph's size: the background layer (page, frame, zero line, grid,
// labels, title), rebuilt only on layout or range changes, and the data
// layer, to which every value adds one segment. The owner copies both onto
// its own surfaces. Coordinates are pixels from the graph's top-left corner.
// Lives on the thread that paints.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <string>

namespace brumo {

class CJumpGraph {
public:
    // A run of PlotValue calls that share one painter (a whole series
    // replayed). While it lives, values that fall on one pixel column are
    // drawn once, as the span they cover: the same pixels as drawing each.
    class Replay {
    public:
        explicit Replay(CJumpGraph& graph);
        // Draws what is pending and ends the painter.
        ~Replay();
        Replay(const Replay&) = delete;
        Replay& operator=(const Replay&) = delete;

    private:
        CJumpGraph& graph_;
        QPainter painter_;
    };

    static constexpr int kNoZeroLine = -999;
    static constexpr int kColorCount = 8;
    enum Label {
        kLeftTop,
        kLeftBottom,
        kLeftMiddle,
        kBottomLeft,
        kBottomRight,
        kBottomCentre,
        kTitle
    };

    CJumpGraph() = default;
    virtual ~CJumpGraph() = default;
    CJumpGraph(const CJumpGraph&) = delete;
    CJumpGraph& operator=(const CJumpGraph&) = delete;

    // Sets the graph up, or on a later call resizes and moves it: both
    // layers are made anew (the data layer white); labels are kept.
    bool Create(int x, int y, int cx, int cy, int plotWidth, int plotHeight);
    // 1..8 of the colour table; anything else is refused and changes nothing.
    bool SetFgColor(int index);
    bool DrawBackground(float upper, float lower);
    bool DrawGrid(float upper, float lower);
    // Texts are UTF-8 (interface texts stay Unicode), laid out by their
    // Cp932::Columns; an empty one leaves its position alone.
    void SetLeftLabels(const std::string& bottom, const std::string& top,
                       const std::string& middle);
    void SetBottomLabels(const std::string& left, const std::string& right,
                         const std::string& centre);
    void SetTitle(const std::string& text);
    bool ClearPlot(int width);
    bool PlotValue(double value, double upper, double lower, int count, int& xPosition,
                   double& fraction, bool first);
    // A jump without a value: the position moves on as PlotValue's would,
    // nothing is drawn (the next value starts its own line).
    void Skip(int count, int& xPosition, double& fraction) const;
    // A dashed straight line from value v1 at position x1 to v2 at x2 (the
    // positions PlotValue left after those jumps), in the graph's colour,
    // with `label` in black beside its end: a fitted trend over the data.
    void DrawFitLine(int x1, double v1, int x2, double v2, double upper, double lower,
                     const std::string& label);
    // The part of the data layer PlotValue drew since the last call (layer
    // coordinates; empty when nothing), so that only it is shown again.
    QRect TakePlotted() {
        const QRect plotted = plotted_;
        plotted_ = QRect();
        return plotted;
    }
    // A plain copy of the whole background layer to (x, y) of `target`.
    void BlitBackground(QImage& target) const;

    static QColor Color(int index);  // 1..8

    const QImage& DataLayer() const { return dataLayer_; }
    const QImage& BackgroundLayer() const { return backgroundLayer_; }
    bool IsCreated() const { return created_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int PlotLeft() const { return plotLeft_; }
    int PlotTop() const { return plotTop_; }
    int PlotWidth() const { return plotWidth_; }
    int PlotHeight() const { return plotHeight_; }
    int ColorIndex() const { return colorIndex_; }
    const std::string& LabelText(Label slot) const { return labelSlots_[slot]; }

    int zeroLineOffset = 0;
    float gridStep = 0.0f;

private:
    // Where a label of `length` code page 932 bytes goes.
    QPoint LabelPosition(Label slot, int length) const;
    void DrawLabel(Label slot, const std::string& text);

    // The replay's vertical run on one pixel column, not drawn yet.
    struct Span {
        bool pending = false;
        int x = 0, top = 0, bottom = 0;
    };
    void FlushSpan();
    // The pixels one jump moves along the axis of `count` jumps.
    int Step(int count, double& fraction) const;
    // The row of `value` within [lower, upper] (clamped), from the top.
    int Row(double value, double upper, double lower) const;

    QImage dataLayer_;
    QImage backgroundLayer_;
    QPainter* replay_ = nullptr;
    QRect plotted_;
    Span span_;
    QFont labelFont_;
    bool created_ = false;
    int fontHeight_ = 11;
    int x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
    int plotLeft_ = 60, plotTop_ = 21, plotWidth_ = 0, plotHeight_ = 0;
    int colorIndex_ = 1;
    std::array<double, kColorCount> lastValue_{};
    std::array<std::string, 7> labelSlots_;
};

}  // namespace brumo
