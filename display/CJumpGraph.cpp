// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/CJumpGraph.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "display/FontFaces.h"
#include "platform/Cp932.h"

namespace brumo {
namespace {

// The label face, as code page 932 bytes.
const std::string& LabelFace() {
    // Built on the first call and then shared, so the returned reference stays valid for the rest
    // of the program.
    static const std::string face = Cp932::Bytes("ＭＳ Ｐゴシック");
    return face;
}

// Aliased, 1-pixel cosmetic lines: pixel (x, y) is drawn for point (x, y).
void PreparePainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
}

// Cosmetic keeps the line one pixel wide even if the painter carries a scaling transform.
QPen LinePen(const QColor& color) {
    QPen pen(color);
    pen.setWidth(1);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

// The index counts from 1, so entry 0 of the table is colour 1. An index outside 1..8 gives black
// instead of reading past the table.
QColor CJumpGraph::Color(int index) {
    static const QColor kTable[kColorCount] = {
        QColor(0, 0, 0),     QColor(225, 0, 0), QColor(0, 255, 255), QColor(225, 225, 0),
        QColor(225, 0, 225), QColor(0, 0, 225), QColor(0, 225, 0),   QColor(227, 227, 227),
    };
    return index >= 1 && index <= kColorCount ? kTable[index - 1] : QColor(0, 0, 0);
}

// Also resets the public zeroLineOffset and gridStep, so the owner sets these after Create and
// before DrawBackground. Returns false when an image of the asked size cannot be allocated.
bool CJumpGraph::Create(int x, int y, int cx, int cy, int plotWidth, int plotHeight) {
    x_ = x;
    y_ = y;
    cx_ = cx;
    cy_ = cy;
    plotWidth_ = plotWidth;
    plotHeight_ = plotHeight;
    plotLeft_ = 60;
    plotTop_ = 21;
    fontHeight_ = 11;
    // Forgets where each colour's line ended, because those values belong to the series plotted
    // before.
    lastValue_.fill(0.0);
    zeroLineOffset = plotHeight / 2;
    // Only the first call makes the font and picks colour 1; a later resize keeps the colour
    // chosen through SetFgColor.
    if (!created_) {
        labelFont_ = FontFaces::Make(LabelFace(), fontHeight_);
        colorIndex_ = 1;
    }
    // A QImage with a zero or negative side is null, so an empty size becomes one pixel and the
    // null test below is left to real allocation failures.
    const int w = cx > 0 ? cx : 1, h = cy > 0 ? cy : 1;
    dataLayer_ = QImage(w, h, QImage::Format_RGB32);
    backgroundLayer_ = QImage(w, h, QImage::Format_RGB32);
    if (dataLayer_.isNull() || backgroundLayer_.isNull()) return false;
    dataLayer_.fill(Qt::white);
    // Undrawn until DrawBackground; white rather than undefined memory.
    backgroundLayer_.fill(Qt::white);
    gridStep = 0.0f;
    created_ = true;
    return true;
}

bool CJumpGraph::SetFgColor(int index) {
    if (index < 1 || index > kColorCount) return false;
    colorIndex_ = index;
    return true;
}

// Paints the whole layer white first, which also wipes the labels. Their texts stay in labelSlots_
// but are not redrawn here, so the label setters have to run after it.
bool CJumpGraph::DrawBackground(float upper, float lower) {
    if (!created_) return false;
    {
        // The inner block ends this painter before DrawGrid opens its own: an image accepts one
        // active painter at a time.
        QPainter p(&backgroundLayer_);
        PreparePainter(p);
        p.fillRect(QRect(0, 0, cx_, cy_), Qt::white);
        p.fillRect(QRect(plotLeft_, plotTop_, plotWidth_, plotHeight_), Qt::white);
        p.setPen(LinePen(Color(7)));
        // The sides and the bottom lie one pixel outside the plot rectangle, the top on its first
        // row. The fifth point repeats the first because a polyline does not close itself.
        const QPoint frame[] = {
            {plotLeft_ - 1, plotTop_},
            {plotLeft_ - 1, plotTop_ + plotHeight_},
            {plotLeft_ + plotWidth_, plotTop_ + plotHeight_},
            {plotLeft_ + plotWidth_, plotTop_},
            {plotLeft_ - 1, plotTop_},
        };
        p.drawPolyline(frame, 5);
        // The offset is in pixels down from the plot's top and does not depend on upper or lower.
        if (zeroLineOffset != kNoZeroLine) {
            p.drawLine(plotLeft_, plotTop_ + zeroLineOffset, plotLeft_ + plotWidth_,
                       plotTop_ + zeroLineOffset);
        }
    }
    // A gridStep of zero means no grid and still succeeds. With a step set, a range DrawGrid
    // refuses makes the result false although the frame is already drawn.
    if (gridStep > 0.0f && !DrawGrid(upper, lower)) return false;
    return true;
}

// Draws lines at multiples of gridStep, walking outward from zero. Zero itself and the two limits
// get no line here.
bool CJumpGraph::DrawGrid(float upper, float lower) {
    if (lower >= upper || gridStep <= 0.0f) return false;
    // A hand-edited range can be infinite; no row could be computed for it.
    if (!std::isfinite(upper) || !std::isfinite(lower) || !std::isfinite(upper - lower))
        return false;
    QPainter p(&backgroundLayer_);
    PreparePainter(p);
    p.setPen(LinePen(Color(8)));
    auto line = [&](float v) {
        // Maps upper to the first plot row and lower to the last. With range -50..50 and
        // plotHeight_ 101, v = 25 gives (1 - 0.75) * 100 = 25 rows below plotTop_.
        const float d =
            (1.0f - (v - lower) / (upper - lower)) * static_cast<float>(plotHeight_ - 1);
        const int y = plotTop_ + static_cast<int>(d);
        p.drawLine(plotLeft_, y, plotLeft_ + plotWidth_, y);
    };
    // A huge range with a small step would draw millions of lines on the same
    // rows; no plot is that tall, so the walk stops after as many lines.
    const int limit = plotHeight_ > 0 ? 2 * plotHeight_ + 2 : 2;
    // One count for both walks; it rises with each step, drawn or not.
    int drawn = 0;
    auto down = [&](bool onlyBelowUpper) {
        for (float v = -gridStep; v > lower && drawn < limit; v -= gridStep, ++drawn) {
            if (!onlyBelowUpper || v <= upper) line(v);
        }
    };
    auto up = [&](bool onlyAboveLower) {
        for (float v = gridStep; v < upper && drawn < limit; v += gridStep, ++drawn) {
            if (!onlyAboveLower || v >= lower) line(v);
        }
    };
    // The range lies wholly below zero, so the walk still starts at zero, to stay on multiples of
    // the step, and skips what is above upper. For -50..-10 and step 20 it draws -20 and -40.
    if (upper < 0.0f) {
        down(true);
    } else if (lower > 0.0f) {
        up(true);
    } else {
        down(false);
        up(false);
    }
    return true;
}

// Takes a column as half the font height wide, so a text's width is estimated from its length
// alone. The left slots end near the plot's edge: 4 columns at height 11 take 23.1 pixels, so with
// plotLeft_ 60 the text starts at x = 36.
QPoint CJumpGraph::LabelPosition(Label slot, int length) const {
    const float n = static_cast<float>(length);
    const float fh = static_cast<float>(fontHeight_);
    const float left = static_cast<float>(plotLeft_), top = static_cast<float>(plotTop_);
    const float width = static_cast<float>(plotWidth_), height = static_cast<float>(plotHeight_);
    const int bottomRow = plotTop_ + plotHeight_ + 3;
    switch (slot) {
        case kLeftTop:
            return {static_cast<int>(left - fh * 0.5f * n * 1.05f), plotTop_};
        case kLeftBottom:
            return {static_cast<int>(left - fh * 0.5f * n * 1.05f),
                    plotTop_ + plotHeight_ - fontHeight_};
        case kLeftMiddle:
            return {static_cast<int>(left - n * fh * 0.5f * 1.02f),
                    static_cast<int>(height * 0.5f + top - fh * 0.5f)};
        case kBottomLeft:
            return {plotLeft_, bottomRow};
        case kBottomRight:
            return {static_cast<int>(left + width - n * fh * 0.5f), bottomRow};
        // Moves back from the plot's middle by half the text width: for plotLeft_ 60, width 200
        // and 8 columns, 100 + 60 - 22 = 138.
        case kBottomCentre:
            return {static_cast<int>(width * 0.5f + left - n * 0.5f * fh * 0.5f), bottomRow};
        case kTitle:
            return {static_cast<int>(width * 0.5f + left - n * 0.5f * fh * 0.5f),
                    plotTop_ - fontHeight_};
    }
    return {};
}

void CJumpGraph::DrawLabel(Label slot, const std::string& text) {
    if (text.empty() || !created_) return;
    QPainter p(&backgroundLayer_);
    PreparePainter(p);
    // The slot must still hold the old text here, since its length decides both where it was drawn
    // and how wide a box to clear.
    const std::string& previous = labelSlots_[slot];
    if (!previous.empty()) {
        const int m = static_cast<int>(Cp932::Columns(previous));
        const int w =
            static_cast<int>(static_cast<float>(m) * static_cast<float>(fontHeight_) * 0.5f);
        p.fillRect(QRect(LabelPosition(slot, m), QSize(w, fontHeight_)), Qt::white);
    }
    const QPoint at = LabelPosition(slot, static_cast<int>(Cp932::Columns(text)));
    p.setFont(labelFont_);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    // The box is wider than the graph and clipping is off, so a text longer than its estimated
    // width is not cut at the box.
    p.drawText(QRect(at, QSize(cx_ + 1000, fontHeight_ + 4)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
               QString::fromStdString(text));
    labelSlots_[slot] = text;
}

// The bottom text comes first in the arguments, before the top one.
void CJumpGraph::SetLeftLabels(const std::string& bottom, const std::string& top,
                               const std::string& middle) {
    DrawLabel(kLeftBottom, bottom);
    DrawLabel(kLeftTop, top);
    DrawLabel(kLeftMiddle, middle);
}

void CJumpGraph::SetBottomLabels(const std::string& left, const std::string& right,
                                 const std::string& centre) {
    DrawLabel(kBottomLeft, left);
    DrawLabel(kBottomRight, right);
    DrawLabel(kBottomCentre, centre);
}

void CJumpGraph::SetTitle(const std::string& text) {
    DrawLabel(kTitle, text);
}

// Clears the rightmost `width` columns of the plot; plotWidth_ clears it all. The area is not
// added to what TakePlotted reports, so the owner must show it again itself.
bool CJumpGraph::ClearPlot(int width) {
    // As unsigned, a negative width becomes huge, so this one test refuses it along with widths
    // beyond the plot.
    if (static_cast<unsigned>(width) > static_cast<unsigned>(plotWidth_)) return false;
    QPainter p(&dataLayer_);
    p.fillRect(QRect(plotLeft_ + plotWidth_ - width, plotTop_, width, plotHeight_), Qt::white);
    return true;
}

// Draws one segment from the colour's previous value to this one. The caller keeps xPosition and
// fraction between calls, and both must be handed back unchanged for the series to run on evenly.
bool CJumpGraph::PlotValue(double value, double upper, double lower, int count, int& xPosition,
                           double& fraction, bool first) {
    if (lower > upper) return false;
    // Rows cannot be computed for an infinite range or a value that is no number.
    if (!std::isfinite(lower) || !std::isfinite(upper) || std::isnan(value)) return false;
    // A flat range would divide by zero. Widened by one each way, 20..20 becomes 19..21 and the
    // value lands mid-plot.
    if (lower == upper) {
        lower -= 1.0;
        upper += 1.0;
    }
    const int step = Step(count, fraction);
    // Taken before the position advances: the segment starts where the previous one ended. The
    // extra pixel keeps it off the plot's first column.
    const int x0 = plotLeft_ + xPosition + 1;
    xPosition += step;
    // Each colour has its own previous value, so several series can be plotted in turns without
    // joining up.
    double& last = lastValue_[colorIndex_ - 1];
    // The first value has nothing to connect to, so its segment starts at its own height and runs
    // flat.
    if (first) last = value;
    // Leaves two rows free at the top. With plotHeight_ 103 h is 100, and 25 in 0..50 gives 50,
    // which is row plotTop_ + 52.
    const int h = plotHeight_ - 3;
    const double range = upper - lower;
    if (!std::isfinite(range)) return false;
    auto clamp = [&](double v) { return v < lower ? lower : (v > upper ? upper : v); };
    // The previous value may come from a call with another range, so it is clamped as well.
    // Clamping also brings an infinite value to the edge before the conversion to int.
    const double clampedLast = clamp(last), clampedValue = clamp(value);
    const int pPrev = static_cast<int>((clampedLast - lower) * h / range);
    const int pNew = static_cast<int>((clampedValue - lower) * h / range);
    const int yBase = plotTop_ + 2 + h;
    // With no step and no change of row there is no new segment to add.
    if (step > 0 || pPrev != pNew) {
        const int y1 = yBase - pPrev, y2 = yBase - pNew;
        plotted_ |= QRect(QPoint(x0, std::min(y1, y2)), QPoint(x0 + step, std::max(y1, y2)));
        // During a replay the data layer already has an active painter, so a painter of its own is
        // opened only outside one.
        if (replay_ == nullptr) {
            QPainter p(&dataLayer_);
            PreparePainter(p);
            p.setPen(LinePen(Color(colorIndex_)));
            p.drawLine(x0, y1, x0 + step, y2);
        } else if (step == 0) {
            // Consecutive values on one column join up: their union is one span.
            if (span_.pending && span_.x != x0) FlushSpan();
            if (!span_.pending) span_ = {true, x0, std::min(y1, y2), std::max(y1, y2)};
            span_.top = std::min({span_.top, y1, y2});
            span_.bottom = std::max({span_.bottom, y1, y2});
        } else {
            // A segment that moves sideways ends the vertical run, so the run is drawn before it.
            FlushSpan();
            replay_->drawLine(x0, y1, x0 + step, y2);
        }
    }
    // Stores the clamped value, so the next segment starts at the edge where this one stopped.
    last = clampedValue;
    return true;
}

// Spreads the pixels lost in the integer division over the calls. With plotWidth_ 201 and 80 jumps
// each jump is due 2.5 pixels, and the steps come out as 2, 2, 3, 2, 3. More jumps than pixels
// give steps of 0 with a 1 now and then.
int CJumpGraph::Step(int count, double& fraction) const {
    if (count <= 0) count = 1;  // an empty axis still takes the value somewhere
    int step = (plotWidth_ - 1) / count;
    fraction += static_cast<double>(plotWidth_ - 1) / count - step;
    if (fraction > 1.0) {
        fraction -= 1.0;
        step += 1;
    }
    return step;
}

// lastValue_ stays as it was, so the line breaks only if the next PlotValue is called with `first`
// set.
void CJumpGraph::Skip(int count, int& xPosition, double& fraction) const {
    xPosition += Step(count, fraction);
}

// Uses the same scaling as PlotValue, so a fitted line falls on the rows of the data. The caller
// has already ruled out a reversed or infinite range.
int CJumpGraph::Row(double value, double upper, double lower) const {
    if (lower == upper) {
        lower -= 1.0;
        upper += 1.0;
    }
    const int h = plotHeight_ - 3;
    const double clamped = value < lower ? lower : (value > upper ? upper : value);
    return plotTop_ + 2 + h - static_cast<int>((clamped - lower) * h / (upper - lower));
}

// Opens its own painter on the data layer, so it must not be called while a Replay lives. The line
// and its label become part of that layer, and ClearPlot removes them with the data.
void CJumpGraph::DrawFitLine(int x1, double v1, int x2, double v2, double upper, double lower,
                             const std::string& label) {
    if (!created_ || lower > upper || !std::isfinite(lower) || !std::isfinite(upper) ||
        !std::isfinite(v1) || !std::isfinite(v2)) {
        return;
    }
    const QPoint a(plotLeft_ + x1 + 1, Row(v1, upper, lower));
    const QPoint b(plotLeft_ + x2 + 1, Row(v2, upper, lower));
    QPainter p(&dataLayer_);
    PreparePainter(p);
    QPen pen = LinePen(Color(colorIndex_));
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(a, b);
    // The end may lie above or left of the start; normalizing gives a rectangle that can be united
    // with others.
    QRect drawn = QRect(a, b).normalized();
    if (!label.empty()) {
        p.setPen(LinePen(Color(1)));
        p.setFont(labelFont_);
        const QString text = QString::fromStdString(label);
        const int width = p.fontMetrics().horizontalAdvance(text);
        // Above the line's end, kept inside the plot.
        const int left = std::clamp(b.x() - width, plotLeft_ + 1, plotLeft_ + plotWidth_ - width);
        // The box starts 15 rows above the line's end and is 13 high at font height 11, leaving a
        // small gap. Near the plot's top or bottom it is pushed back inside.
        const int top = std::clamp(b.y() - fontHeight_ - 4, plotTop_ + 1,
                                   plotTop_ + plotHeight_ - fontHeight_ - 2);
        const QRect box(left, top, width, fontHeight_ + 2);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        drawn |= box;
    }
    plotted_ |= drawn.adjusted(-1, -1, 1, 1);
}

void CJumpGraph::FlushSpan() {
    if (!span_.pending || replay_ == nullptr) return;
    replay_->drawLine(span_.x, span_.top, span_.x, span_.bottom);
    span_.pending = false;
}

CJumpGraph::Replay::Replay(CJumpGraph& graph) : graph_(graph), painter_(&graph.dataLayer_) {
    PreparePainter(painter_);
    // The pen is fixed here for the whole replay, so SetFgColor has to come before the Replay is
    // made.
    painter_.setPen(LinePen(Color(graph.colorIndex_)));
    graph_.replay_ = &painter_;
    graph_.span_ = {};
}

// This body runs before painter_ is destroyed, so the last pending span still reaches an active
// painter.
CJumpGraph::Replay::~Replay() {
    graph_.FlushSpan();
    graph_.replay_ = nullptr;
}

void CJumpGraph::BlitBackground(QImage& target) const {
    QPainter p(&target);
    // Source mode replaces the target's pixels instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x_, y_, backgroundLayer_);
}

}  // namespace brumo
