// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/ChartFrame.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace brumo {

// Turns data ranges into round axis ticks, maps values to pixels and draws the plot's ground,
// grid, labels and border. A chart passes its range through Ticks, which widens it, and gives the
// result to SetX and SetY. Map and Draw rely on those limits, so they come after. Draw leaves the
// frame unchanged and restores the painter's state.
std::vector<double> ChartFrame::Ticks(double& low, double& high, int count) {
    // A flat range is padded by 5 percent, at least 1: 40..40 becomes 38..42.
    if (!(high > low)) {
        const double pad = std::max(1.0, std::abs(low) * 0.05);
        low -= pad;
        high += pad;
    }
    // For 0..47 and count 5, raw is 9.4 and power 1, so the step becomes 10 and the range 0..50.
    const double raw = (high - low) / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= raw) break;
    }
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    std::vector<double> ticks;
    // The half step of slack keeps the last tick despite rounding errors in the sum. A tiny
    // remainder near zero is made exactly 0, so it is not labelled "-0".
    for (double v = low; v <= high + step * 0.5; v += step) ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    return ticks;
}

ChartFrame::ChartFrame(const QRectF& area) {
    plot_ = area.adjusted(64, 28, -16, -36);
    if (plot_.width() < 10) plot_.setWidth(10);
    if (plot_.height() < 10) plot_.setHeight(10);
}

QPointF ChartFrame::Map(double x, double y) const {
    // An empty range puts the point in the middle instead of dividing by zero.
    const double fx = x1_ > x0_ ? (x - x0_) / (x1_ - x0_) : 0.5;
    const double fy = y1_ > y0_ ? (y - y0_) / (y1_ - y0_) : 0.5;
    return {plot_.left() + fx * plot_.width(), plot_.bottom() - fy * plot_.height()};
}

void ChartFrame::Draw(QPainter& p, const QPalette& palette, const std::vector<double>& xTicks,
                      const std::function<QString(double)>& xLabel,
                      const std::vector<double>& yTicks, const QString& yUnit,
                      int yDecimals) const {
    const QColor text = palette.color(QPalette::Text);
    QColor grid = palette.color(QPalette::Mid);
    grid.setAlpha(110);
    p.save();
    p.fillRect(plot_, palette.color(QPalette::Base));
    const QFontMetricsF fm(p.font());
    for (double y : yTicks) {
        const QPointF at = Map(x0_, y);
        p.setPen(QPen(grid, 1));
        p.drawLine(QPointF(plot_.left(), at.y()), QPointF(plot_.right(), at.y()));
        p.setPen(text);
        const QString label = QString::number(y, 'f', yDecimals);
        p.drawText(QRectF(plot_.left() - 62, at.y() - fm.height() / 2, 56, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
    }
    for (double x : xTicks) {
        const QPointF at = Map(x, y0_);
        p.setPen(QPen(grid, 1));
        p.drawLine(QPointF(at.x(), plot_.top()), QPointF(at.x(), plot_.bottom()));
        p.setPen(text);
        const QString label = xLabel(x);
        const double w = fm.horizontalAdvance(label) + 4;
        // Labels at the ends are shifted to stay within the margins around the plot.
        const double left = std::clamp(at.x() - w / 2, plot_.left() - 40, plot_.right() + 12 - w);
        p.drawText(QRectF(left, plot_.bottom() + 4, w, fm.height()), Qt::AlignCenter, label);
    }
    p.setPen(QPen(text, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot_);
    p.drawText(QRectF(plot_.left() - 62, plot_.top() - fm.height() - 6, 56, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, yUnit);
    p.restore();
}

QColor ChartFrame::LineColour(const QPalette& palette, int n) {
    // The palette's base colour decides between the light and dark variants; n alternates between
    // two hues.
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    if (n % 2 == 0) return dark ? QColor(0x64, 0xb5, 0xf6) : QColor(0x15, 0x65, 0xc0);
    return dark ? QColor(0xff, 0xb7, 0x4d) : QColor(0xd8, 0x43, 0x15);
}

}  // namespace brumo
