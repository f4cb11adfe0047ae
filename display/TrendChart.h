// SPDX-License-Identifier: GPL-3.0-or-later
// An athlete's series over time: best and mean height per series against
// the date, the spread (standard deviation) as a band around the mean, a
// least-squares trend line of the best heights with its slope in cm per
// month written on the chart, and a label on the point under the pointer.
// A second athlete draws as a second colour with a legend. Qt Gui only, so
// the window, the reports and the command line draw the same chart.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <vector>

#include "core/TrendPoint.h"
#include "display/ChartFrame.h"

namespace brumo {

struct TrendLine {
    QString name;
    std::vector<TrendPoint> points;  // any order; drawn by date
};

class TrendChart {
public:
    static constexpr double kDaysPerMonth = 365.25 / 12.0;

    void SetLines(std::vector<TrendLine> lines);
    const std::vector<TrendLine>& Lines() const { return lines_; }
    // The point under the pointer (-1: none).
    void SetHovered(int line, int point) { hoverLine_ = line, hoverPoint_ = point; }
    bool Hovered(int& line, int& point) const {
        line = hoverLine_, point = hoverPoint_;
        return hoverLine_ >= 0;
    }

    void Paint(QPainter& p, const QRectF& area, const QPalette& palette) const;
    // The point within a few pixels of `pos` on a chart painted in `area`.
    bool PointAt(const QRectF& area, const QPointF& pos, int& line, int& point) const;

    // The least-squares line of the best heights against time: its slope
    // in cm per month and its value at `origin` (ms since the epoch); false
    // with fewer than two different dates.
    static bool Trend(const std::vector<TrendPoint>& points, double& cmPerMonth, double& atOrigin,
                      int64_t origin);
    // The slope as the chart writes it: "+0.85 cm/月".
    static QString SlopeText(double cmPerMonth);

private:
    struct Range {
        qint64 x0 = 0, x1 = 1;
        double y0 = 0, y1 = 1;
    };
    Range Extent() const;
    static ChartFrame FrameFor(const QRectF& area, const Range& r, std::vector<double>& yTicks);

    std::vector<TrendLine> lines_;
    int hoverLine_ = -1;
    int hoverPoint_ = -1;
};

}  // namespace brumo
