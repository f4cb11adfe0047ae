// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/CompareChart.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>

#include "display/ChartFrame.h"

namespace brumo {

// Plots both series on one shared scale: it first scans all heights for the common range and the
// longer series, then sets up a ChartFrame, and last draws each line with its points and legend
// entry. The painter's state is saved and restored around it.
void CompareChart::Paint(QPainter& p, const QRectF& area, const QPalette& palette,
                         const std::array<ComparedSeries, 2>& series) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(area, palette.color(QPalette::Window));
    // Starts at 1 so that two empty series still get a valid x axis.
    size_t jumps = 1;
    double low = 0, high = 0;
    bool any = false;
    for (const ComparedSeries& s : series) {
        jumps = std::max(jumps, s.heightsCm.size());
        for (double h : s.heightsCm) {
            // The first height replaces the initial zeros, which would otherwise pull the range
            // down to 0.
            low = any ? std::min(low, h) : h;
            high = any ? std::max(high, h) : h;
            any = true;
        }
    }
    ChartFrame frame(area);
    // Ticks widens low and high, so SetY must take them afterwards. Without any height, 0..0
    // becomes -1..1.
    const std::vector<double> yTicks = ChartFrame::Ticks(low, high, 5);
    // Half a jump of margin keeps the first and last points off the border.
    frame.SetX(0.5, static_cast<double>(jumps) + 0.5);
    frame.SetY(low, high);
    std::vector<double> xTicks;
    // Thins the labels of long series: 25 jumps give every second number, from 1 to 25.
    const size_t every = std::max<size_t>(1, jumps / 10);
    for (size_t k = 1; k <= jumps; k += every) xTicks.push_back(static_cast<double>(k));
    frame.Draw(p, palette, xTicks, [](double x) { return QString::number(static_cast<int>(x)); },
               yTicks, QStringLiteral("cm"), 0);
    const QFontMetricsF fm(p.font());
    // The x position of the next legend entry, moved on by the width of each name.
    double legend = frame.Plot().left();
    for (size_t i = 0; i < series.size(); ++i) {
        const QColor c = ChartFrame::LineColour(palette, static_cast<int>(i));
        QPolygonF line;
        for (size_t k = 0; k < series[i].heightsCm.size(); ++k) {
            line << frame.Map(static_cast<double>(k + 1), series[i].heightsCm[k]);
        }
        p.setPen(QPen(c, 2));
        p.drawPolyline(line);
        p.setBrush(c);
        for (const QPointF& q : line) p.drawEllipse(q, 3.5, 3.5);
        p.setBrush(Qt::NoBrush);
        const double y = frame.Plot().top() - fm.height() / 2 - 6;
        p.drawLine(QPointF(legend, y), QPointF(legend + 16, y));
        p.setPen(palette.color(QPalette::Text));
        p.drawText(QPointF(legend + 20, y + fm.ascent() / 2 - 1), series[i].name);
        legend += 20 + fm.horizontalAdvance(series[i].name) + 24;
    }
    p.setPen(palette.color(QPalette::Text));
    p.drawText(QRectF(frame.Plot().left(), frame.Plot().bottom() + fm.height() + 6,
                      frame.Plot().width(), fm.height()),
               Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("CompareChart", "跳躍 (回目)"));
    p.restore();
}

}  // namespace brumo
