// SPDX-License-Identifier: GPL-3.0-or-later
// An athlete's series of one jump type over time, as core/TrendRule makes
// it: best and mean against the date (one point a day over several days,
// each series within one), the spread (standard deviation) as a band
// around the mean, the trend line of the daily bests with its slope per
// 30 days in the legend (or that there are not enough days for one), and a
// label on the point under the pointer. A second athlete draws as a second
// colour. The time axis labels hours, days or months as the span asks,
// each once; the legend wraps rather than being cut. Qt Gui only, so the
// window, the reports and the command line draw the same chart.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <vector>

#include "core/JumpType.h"
#include "core/TrendPoint.h"
#include "core/TrendRule.h"
#include "display/ChartFrame.h"

namespace brumo {

struct TrendLine {
    QString name;
    std::vector<TrendPoint> points;  // any order
    QString unit = QStringLiteral("cm");
};

class TrendChart {
public:
    // A line of one jump type: "<name> — CMJ", in that type's unit.
    static TrendLine LineOf(const QString& name, JumpType type, std::vector<TrendPoint> points);

    void SetLines(std::vector<TrendLine> lines);
    const std::vector<TrendLine>& Lines() const { return lines_; }
    // What each line draws (its points as drawn, oldest first, and slope).
    const std::vector<TrendSummary>& Summaries() const { return summaries_; }
    // The point under the pointer (-1: none).
    void SetHovered(int line, int point) { hoverLine_ = line, hoverPoint_ = point; }
    bool Hovered(int& line, int& point) const {
        line = hoverLine_, point = hoverPoint_;
        return hoverLine_ >= 0;
    }

    void Paint(QPainter& p, const QRectF& area, const QPalette& palette) const;
    // The point within a few pixels of `pos` on a chart painted in `area`.
    bool PointAt(const QRectF& area, const QPointF& pos, int& line, int& point) const;

    // A line's legend text: its name and "傾向 +0.85 cm/30日", or that
    // there are not enough days for a trend.
    static QString LegendText(const TrendLine& line, const TrendSummary& summary);
    // The time axis' labels for the span [x0, x1] (ms since the epoch) in
    // about `width` pixels measured by `fm`: values and their texts,
    // distinct and fitting.
    static std::vector<std::pair<double, QString>> TimeTicks(qint64 x0, qint64 x1, double width,
                                                             const QFontMetricsF& fm);

private:
    struct Range {
        qint64 x0 = 0, x1 = 1;
        double y0 = 0, y1 = 1;
    };
    Range Extent() const;
    // The legend's rows for `width` (entries wrap, never cut).
    std::vector<std::vector<size_t>> LegendRows(const QFontMetricsF& fm, double width) const;
    ChartFrame FrameFor(const QRectF& area, const QFontMetricsF& fm, const Range& r,
                        std::vector<double>& yTicks) const;

    std::vector<TrendLine> lines_;
    std::vector<TrendSummary> summaries_;
    mutable QFont font_;  // the font last painted with: where PointAt finds points
    int hoverLine_ = -1;
    int hoverPoint_ = -1;
};

}  // namespace brumo
