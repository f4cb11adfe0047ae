// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/DropProfileChart.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <functional>
#include <optional>

#include "display/ChartFrame.h"

namespace brumo {
namespace {

// Draws two stacked panels over the drop height, the index above and the jump height below, both
// marking the same best box. Paint lays out the heading and splits the remaining area; Panel
// scales and draws one value, which it reads through a function passed in. BestText supplies the
// heading's text on the best box. The steps must be in ascending order of drop height, as the x
// range is taken from the first and last.
QString Said(const char* text) {
    return QCoreApplication::translate("DropProfileChart", text);
}

// One panel: a value of every box against the box height.
void Panel(QPainter& p, const QRectF& area, const QPalette& palette,
           const std::vector<DropStep>& steps, const std::function<double(const DropStep&)>& value,
           const QString& name, const QString& unit, int decimals, std::optional<uint32_t> best) {
    // Needs at least one step; Paint returns before calling this with an empty list.
    double low = value(steps.front()), high = low;
    for (const DropStep& s : steps) {
        low = std::min(low, value(s));
        high = std::max(high, value(s));
    }
    // Brings zero into the scale, so the heights of the points can be compared in proportion.
    low = std::min(low, 0.0);
    ChartFrame frame(area);
    const QFontMetricsF fm(p.font());
    // Room for the values written above the points, whatever the size.
    const double room = std::min(0.6, (fm.height() + 12) / frame.Plot().height());
    // Enlarges the range so that the free part is `room` of the new total: a span of 30 with room
    // 0.25 grows by 10, and 10 of 40 is a quarter.
    if (high > low) high += (high - low) * room / (1 - room);
    const std::vector<double> yTicks = ChartFrame::Ticks(low, high, 4);
    const double first = steps.front().dropCm, last = steps.back().dropCm;
    // At least 5 cm on each side, so a single box of 30 cm still gets a range, 25..35.
    const double pad = std::max(5.0, (last - first) * 0.08);
    frame.SetX(first - pad, last + pad);
    frame.SetY(low, high);
    std::vector<double> xTicks;
    for (const DropStep& s : steps) xTicks.push_back(s.dropCm);
    frame.Draw(
        p, palette, xTicks, [](double x) { return QStringLiteral("%1 cm").arg(x, 0, 'f', 0); },
        yTicks, unit, decimals);
    const QColor c = ChartFrame::LineColour(palette, 0);
    const QColor mark = ChartFrame::LineColour(palette, 1);
    p.setPen(palette.color(QPalette::Text));
    p.drawText(QPointF(frame.Plot().left(), frame.Plot().top() - 8 - fm.descent()), name);
    if (best) {
        // The best box as a band across the panel, so both panels point at it.
        QColor band = mark;
        band.setAlpha(60);
        // Only the x of this point is used for the band; low is just a valid y.
        const QPointF at = frame.Map(*best, low);
        p.fillRect(QRectF(at.x() - 9, frame.Plot().top() + 1, 18, frame.Plot().height() - 2), band);
    }
    QPolygonF line;
    for (const DropStep& s : steps) line << frame.Map(s.dropCm, value(s));
    p.setPen(QPen(c, 2));
    p.drawPolyline(line);
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool isBest = best && steps[i].dropCm == *best;
        p.setPen(QPen(isBest ? mark : c, 2));
        p.setBrush(isBest ? mark : c);
        p.drawEllipse(line[static_cast<int>(i)], isBest ? 6.0 : 3.5, isBest ? 6.0 : 3.5);
        p.setPen(palette.color(QPalette::Text));
        // One decimal more than the axis labels, since these are the values themselves and not
        // round ticks.
        const QString text = QString::number(value(steps[i]), 'f', decimals + 1);
        const double w = fm.horizontalAdvance(text) + 4;
        p.drawText(QRectF(line[static_cast<int>(i)].x() - w / 2,
                          line[static_cast<int>(i)].y() - fm.height() - 8, w, fm.height()),
                   Qt::AlignCenter, text);
    }
    // Panel does not save the painter's state, so it clears the fill that the points left behind.
    p.setBrush(Qt::NoBrush);
}

}  // namespace

// Returns an empty string when BestDrop finds no best box.
QString DropProfileChart::BestText(const std::vector<DropStep>& steps) {
    const std::optional<uint32_t> best = DropJumps::BestDrop(steps);
    if (!best) return {};
    double rsi = 0.0;
    // BestDrop returns just the drop height, so the index belonging to it is looked up here.
    for (const DropStep& s : steps) {
        if (s.dropCm == *best) rsi = s.bestRsi;
    }
    // The macro marks the literal for the translation tools, which could not find it behind the
    // pointer that Said receives.
    return Said(QT_TRANSLATE_NOOP("DropProfileChart", "最適な台の高さ %1 cm (RSI %2)")).arg(*best).arg(rsi, 0, 'f', 2);
}

void DropProfileChart::Paint(QPainter& p, const QRectF& area, const QPalette& palette,
                             const QString& title, const std::vector<DropStep>& steps) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(area, palette.color(QPalette::Window));
    const QFontMetricsF fm(p.font());
    const QRectF head(area.left() + 8, area.top() + 4, area.width() - 16, fm.height());
    p.setPen(palette.color(QPalette::Text));
    // With no steps there is no range to scale, so a message takes the place of the panels; the
    // saved state is restored on this path too.
    if (steps.empty()) {
        p.drawText(area, Qt::AlignCenter, Said(QT_TRANSLATE_NOOP("DropProfileChart", "ドロップジャンプがありません")));
        p.restore();
        return;
    }
    const QString best = BestText(steps);
    // The title and the best box on one line when both fit, else on two.
    const bool oneLine = fm.horizontalAdvance(title) + fm.horizontalAdvance(best) + 24 <= head.width();
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(title, Qt::ElideRight, head.width()));
    // The second line is the heading moved down one text row; on a single line both texts share
    // the rectangle, aligned to opposite sides.
    const QRectF second = oneLine ? head : head.translated(0, fm.height() + 2);
    p.drawText(second, oneLine ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, best);
    const double top = second.bottom() + 2;
    // The panels share equally what the heading leaves, so a two-line heading makes both lower.
    const double half = (area.bottom() - top) / 2;
    const std::optional<uint32_t> mark = DropJumps::BestDrop(steps);
    Panel(
        p, QRectF(area.left(), top, area.width(), half), palette, steps,
        [](const DropStep& s) { return s.bestRsi; }, Said(QT_TRANSLATE_NOOP("DropProfileChart", "RSI (跳躍高 m ÷ 接地時間 s)")), QString(),
        1, mark);
    // The steps hold metres; multiplying by 100 gives the centimetres the panel's name promises.
    Panel(
        p, QRectF(area.left(), top + half, area.width(), half), palette, steps,
        [](const DropStep& s) { return s.bestHeightMetres * 100.0; }, Said(QT_TRANSLATE_NOOP("DropProfileChart", "跳躍高 (cm)")), QString(),
        0, mark);
    p.restore();
}

}  // namespace brumo
