// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportGraph.h"

#include <QCoreApplication>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "display/CJumpGraph.h"
#include "platform/NumberText.h"

namespace brumo {

// Draws a series of optional values as one framed line graph. Range finds the smallest and largest
// finite value and returns whether there was one; Paint calls it to set the scale, then draws the
// frame, the line and the fitted line with it. Equal extremes are moved apart because Paint
// divides by their difference: values that are all 0.5 give -0.5 to 1.5, and no values give -1 to
// 1.
bool ReportGraph::Range(double& lower, double& upper) const {
    bool any = false;
    for (const auto& v : values) {
        if (!v || !std::isfinite(*v)) continue;
        lower = any ? std::min(lower, *v) : *v;
        upper = any ? std::max(upper, *v) : *v;
        any = true;
    }
    if (!any) lower = upper = 0.0;
    if (lower == upper) {
        lower -= 1.0;
        upper += 1.0;
    }
    return any;
}

void ReportGraph::Paint(QPainter& p, const QRectF& area, const QFont& font) const {
    p.save();
    p.setFont(font);
    const double text = QFontMetricsF(font).height();
    // Title band above, range labels to the left, axis labels below.
    const QRectF plot(area.left() + 40.0, area.top() + text + 2.0, area.width() - 40.0,
                      area.height() - text - 2.0 - (axisLabels ? text + 2.0 : 0.0));
    p.setPen(QPen(Qt::black, 0));
    p.drawText(QRectF(plot.left(), area.top(), plot.width(), text), Qt::AlignCenter, title);
    double lower = 0, upper = 0;
    Range(lower, upper);
    // Clamped, since a fitted value may lie outside the range of the measured ones and must stay
    // in the frame.
    auto y = [&](double v) {
        return plot.bottom() -
               (std::clamp(v, lower, upper) - lower) / (upper - lower) * plot.height();
    };
    p.drawText(QRectF(area.left(), plot.top() - text / 2, 38.0, text),
               Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(NumberText::Fixed(upper, decimals)));
    p.drawText(QRectF(area.left(), plot.bottom() - text / 2, 38.0, text),
               Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(NumberText::Fixed(lower, decimals)));
    // The zero line when zero is within the range, in the frame's colour.
    p.setPen(QPen(CJumpGraph::Color(7), 0.6));
    p.drawRect(plot);
    if (lower < 0.0 && upper > 0.0)
        p.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
    const size_t n = values.size();
    if (axisLabels) {
        p.setPen(QPen(Qt::black, 0));
        const QRectF below(plot.left(), plot.bottom() + 2.0, plot.width(), text);
        p.drawText(below, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
        p.drawText(below, Qt::AlignRight | Qt::AlignVCenter,
                   QCoreApplication::translate("MainViewDisplay", "%1 (回)").arg(n));
    }
    // The empty frame and its labels are kept; past this point x divides by n.
    if (n == 0) {
        p.restore();
        return;
    }
    // Jump 0 is the left edge and jump n the right, so with 10 jumps value 3 ends three tenths
    // across.
    auto x = [&](size_t jump) {
        return plot.left() + plot.width() * static_cast<double>(jump) / n;
    };
    p.setPen(QPen(CJumpGraph::Color(colorIndex), 1.0));
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    bool inRun = false;
    for (size_t k = 1; k <= n; ++k) {
        const auto& v = values[k - 1];
        if (!v || !std::isfinite(*v)) {
            inRun = false;
            continue;
        }
        // A run opens with a level stroke from the jump before, so a lone value between two gaps
        // is still visible.
        if (!inRun) path.moveTo(x(k - 1), y(*v));
        path.lineTo(x(k), y(*v));
        inRun = true;
    }
    p.drawPath(path);
    // Jumps count from 1. A fit that reaches outside the drawn jumps, or covers fewer than two, is
    // not drawn.
    if (fit && fit->firstJump >= 1 && fit->lastJump <= n && fit->firstJump < fit->lastJump) {
        QPen dashed(CJumpGraph::Color(colorIndex), 0.8, Qt::DashLine);
        p.setPen(dashed);
        const QPointF a(x(fit->firstJump), y(fit->first)), b(x(fit->lastJump), y(fit->last));
        p.drawLine(a, b);
        p.setPen(QPen(Qt::black, 0));
        const double width = QFontMetricsF(font).horizontalAdvance(fit->label) + 2.0;
        // The label sits above the line's end but is pushed down into the plot when that end is
        // near the top.
        const double top = std::clamp(b.y() - text - 1.0, plot.top(), plot.bottom() - text);
        p.drawText(QRectF(plot.right() - width, top, width, text),
                   Qt::AlignRight | Qt::AlignVCenter, fit->label);
    }
    p.restore();
}

}  // namespace brumo
