// SPDX-License-Identifier: GPL-3.0-or-later
// What the history's charts share: the plot area inside the axis labels,
// tick values a reader takes in at a glance (1, 2 or 5 times a power of
// ten), the axes with their labels and the colours taken from a palette, so
// the light and the dark looks both read. Qt Gui only: the window, the
// reports and the command line draw the same picture.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace brumo {

class ChartFrame {
public:
    // Up to about `count` round values covering [low, high]; `low` and
    // `high` widen to the outer ticks.
    static std::vector<double> Ticks(double& low, double& high, int count);

    // The frame for `area`: room on the left for the value labels, below
    // for the x labels, above for a title line.
    explicit ChartFrame(const QRectF& area);
    const QRectF& Plot() const { return plot_; }

    void SetX(double low, double high) { x0_ = low, x1_ = high; }
    void SetY(double low, double high) { y0_ = low, y1_ = high; }
    QPointF Map(double x, double y) const;

    // Background, grid, axes and labels; `xLabel` names an x tick value.
    void Draw(QPainter& p, const QPalette& palette, const std::vector<double>& xTicks,
              const std::function<QString(double)>& xLabel, const std::vector<double>& yTicks,
              const QString& yUnit, int yDecimals) const;

    // The n-th line colour (two that read on light and dark backgrounds).
    static QColor LineColour(const QPalette& palette, int n);

private:
    QRectF plot_;
    double x0_ = 0, x1_ = 1, y0_ = 0, y1_ = 1;
};

}  // namespace brumo
