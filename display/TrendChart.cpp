// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/TrendChart.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/LineFit.h"
#include "display/ChartFrame.h"

namespace brumo {
namespace {

constexpr double kMsPerDay = 86400000.0;

}  // namespace

void TrendChart::SetLines(std::vector<TrendLine> lines) {
    for (TrendLine& l : lines) {
        std::stable_sort(l.points.begin(), l.points.end(),
                         [](const TrendPoint& a, const TrendPoint& b) { return a.msecs < b.msecs; });
    }
    lines_ = std::move(lines);
    hoverLine_ = hoverPoint_ = -1;
}

bool TrendChart::Trend(const std::vector<TrendPoint>& points, double& cmPerMonth, double& atOrigin,
                       int64_t origin) {
    std::vector<double> days, best;
    for (const TrendPoint& q : points) {
        days.push_back(static_cast<double>(q.msecs - origin) / kMsPerDay);
        best.push_back(q.bestCm);
    }
    LineFit::Line line;
    if (!LineFit::Fit(days, best, 1e-12, line)) return false;
    cmPerMonth = line.slope * kDaysPerMonth;
    atOrigin = line.intercept;
    return true;
}

QString TrendChart::SlopeText(double cmPerMonth) {
    return QCoreApplication::translate("TrendChart", "傾向 %1 cm/月")
        .arg((cmPerMonth >= 0 ? QStringLiteral("+") : QString()) + QString::number(cmPerMonth, 'f', 2));
}

TrendChart::Range TrendChart::Extent() const {
    Range r;
    bool any = false;
    for (const TrendLine& l : lines_) {
        for (const TrendPoint& q : l.points) {
            const qint64 x = q.msecs;
            const double lo = std::min(q.meanCm - q.spreadCm, q.bestCm);
            const double hi = std::max(q.meanCm + q.spreadCm, q.bestCm);
            if (!any) {
                r = {x, x, lo, hi};
                any = true;
            }
            r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x);
            r.y0 = std::min(r.y0, lo), r.y1 = std::max(r.y1, hi);
        }
    }
    // One date alone: a day either side, so the point sits in the middle.
    if (r.x1 - r.x0 < static_cast<qint64>(kMsPerDay)) {
        r.x0 -= static_cast<qint64>(kMsPerDay);
        r.x1 += static_cast<qint64>(kMsPerDay);
    }
    return r;
}

void TrendChart::Paint(QPainter& p, const QRectF& area, const QPalette& palette) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(area, palette.color(QPalette::Window));
    const Range r = Extent();
    std::vector<double> yTicks;
    const ChartFrame frame = FrameFor(area, r, yTicks);
    std::vector<double> xTicks;
    for (int k = 0; k <= 4; ++k) {
        xTicks.push_back(static_cast<double>(r.x0) + (static_cast<double>(r.x1 - r.x0) * k) / 4.0);
    }
    const QLocale locale;
    frame.Draw(
        p, palette, lines_.empty() || lines_[0].points.empty() ? std::vector<double>{} : xTicks,
        [&](double x) {
            return locale.toString(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x)).date(),
                                   QLocale::ShortFormat);
        },
        yTicks, QStringLiteral("cm"), 0);
    const QRectF plot = frame.Plot();
    const QFontMetricsF fm(p.font());
    p.setClipRect(plot.adjusted(-4, -4, 4, 4));
    for (size_t li = 0; li < lines_.size(); ++li) {
        const TrendLine& line = lines_[li];
        if (line.points.empty()) continue;
        const QColor c = ChartFrame::LineColour(palette, static_cast<int>(li));
        auto at = [&](const TrendPoint& q, double y) {
            return frame.Map(static_cast<double>(q.msecs), y);
        };
        // The spread around the mean.
        QPainterPath band;
        band.moveTo(at(line.points.front(), line.points.front().meanCm + line.points.front().spreadCm));
        for (const TrendPoint& q : line.points) band.lineTo(at(q, q.meanCm + q.spreadCm));
        for (auto it = line.points.rbegin(); it != line.points.rend(); ++it) {
            band.lineTo(at(*it, it->meanCm - it->spreadCm));
        }
        band.closeSubpath();
        QColor fill = c;
        fill.setAlpha(45);
        p.fillPath(band, fill);
        QPolygonF mean, best;
        for (const TrendPoint& q : line.points) {
            mean << at(q, q.meanCm);
            best << at(q, q.bestCm);
        }
        p.setPen(QPen(c, 1.5, Qt::DashLine));
        p.drawPolyline(mean);
        p.setPen(QPen(c, 2));
        p.drawPolyline(best);
        p.setBrush(c);
        for (const QPointF& q : best) p.drawEllipse(q, 3.5, 3.5);
        p.setBrush(Qt::NoBrush);
        for (const QPointF& q : mean) p.drawEllipse(q, 2.5, 2.5);
        // The trend of the best heights across the dates shown.
        double slope = 0, origin = 0;
        const int64_t first = line.points.front().msecs;
        if (Trend(line.points, slope, origin, first)) {
            const auto y = [&](qint64 x) {
                return origin + slope / kDaysPerMonth * static_cast<double>(x - first) / kMsPerDay;
            };
            QColor tc = c.darker(palette.color(QPalette::Base).lightness() < 128 ? 70 : 130);
            p.setPen(QPen(tc, 2, Qt::DotLine));
            p.drawLine(frame.Map(static_cast<double>(r.x0), y(r.x0)), frame.Map(static_cast<double>(r.x1), y(r.x1)));
        }
    }
    p.setClipping(false);
    // Legend and slopes, one row per athlete, above the plot.
    double x = plot.left();
    for (size_t li = 0; li < lines_.size(); ++li) {
        const TrendLine& line = lines_[li];
        const QColor c = ChartFrame::LineColour(palette, static_cast<int>(li));
        double slope = 0, origin = 0;
        QString text = line.name;
        if (!line.points.empty() && Trend(line.points, slope, origin, line.points.front().msecs)) {
            text += QStringLiteral("  ") + SlopeText(slope);
        }
        p.setPen(QPen(c, 2));
        const double y = plot.top() - fm.height() / 2 - 6;
        p.drawLine(QPointF(x, y), QPointF(x + 16, y));
        p.setPen(palette.color(QPalette::Text));
        p.drawText(QPointF(x + 20, y + fm.ascent() / 2 - 1), text);
        x += 20 + fm.horizontalAdvance(text) + 24;
    }
    const QString key = QCoreApplication::translate("TrendChart", "実線: 最高  破線: 平均  帯: 標準偏差  点線: 傾向");
    p.setPen(palette.color(QPalette::Text));
    p.drawText(QRectF(plot.left(), plot.bottom() + fm.height() + 6, plot.width(), fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, key);
    // The label of the point under the pointer.
    if (hoverLine_ >= 0 && hoverLine_ < static_cast<int>(lines_.size()) && hoverPoint_ >= 0 &&
        hoverPoint_ < static_cast<int>(lines_[hoverLine_].points.size())) {
        const TrendPoint& q = lines_[hoverLine_].points[hoverPoint_];
        const QPointF at = frame.Map(static_cast<double>(q.msecs), q.bestCm);
        const QString label = QCoreApplication::translate("TrendChart", "%1  最高 %2 cm  平均 %3 cm  SD %4 cm")
                                  .arg(locale.toString(QDateTime::fromMSecsSinceEpoch(q.msecs), QLocale::ShortFormat))
                                  .arg(q.bestCm, 0, 'f', 3)
                                  .arg(q.meanCm, 0, 'f', 3)
                                  .arg(q.spreadCm, 0, 'f', 3);
        p.setPen(QPen(palette.color(QPalette::Text), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 6.5, 6.5);
        const double w = fm.horizontalAdvance(label) + 12, h = fm.height() + 8;
        QRectF box(at.x() + 8, at.y() - h - 8, w, h);
        if (box.right() > area.right()) box.moveRight(at.x() - 8);
        if (box.top() < area.top()) box.moveTop(at.y() + 8);
        p.setPen(palette.color(QPalette::ToolTipText));
        p.setBrush(palette.color(QPalette::ToolTipBase));
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, label);
    }
    p.restore();
}

ChartFrame TrendChart::FrameFor(const QRectF& area, const Range& r, std::vector<double>& yTicks) {
    ChartFrame frame(area);
    double y0 = r.y0, y1 = r.y1;
    yTicks = ChartFrame::Ticks(y0, y1, 5);
    frame.SetX(static_cast<double>(r.x0), static_cast<double>(r.x1));
    frame.SetY(y0, y1);
    return frame;
}

bool TrendChart::PointAt(const QRectF& area, const QPointF& pos, int& line, int& point) const {
    std::vector<double> ticks;
    const ChartFrame frame = FrameFor(area, Extent(), ticks);
    double nearest = 8.0 * 8.0;
    bool found = false;
    for (size_t li = 0; li < lines_.size(); ++li) {
        for (size_t k = 0; k < lines_[li].points.size(); ++k) {
            const TrendPoint& q = lines_[li].points[k];
            const QPointF d = frame.Map(static_cast<double>(q.msecs), q.bestCm) - pos;
            const double dd = d.x() * d.x() + d.y() * d.y();
            if (dd <= nearest) {
                nearest = dd;
                line = static_cast<int>(li);
                point = static_cast<int>(k);
                found = true;
            }
        }
    }
    return found;
}

}  // namespace brumo
