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

#include "language/JumpTypeText.h"
#include "language/DateText.h"

namespace brumo {
namespace {

// Draws summarised series of jumps against time and finds the point nearest a position. SetLines
// turns each line into a TrendSummary kept at the same index, and everything drawn comes from
// those summaries. Paint takes the data's extent, has FrameFor leave room for the legend and map
// values to pixels, then draws bands, lines, legend and the hovered label. PointAt builds its
// frame through the same FrameFor, with the font Paint stored, so it needs a Paint first and the
// same area to agree with the picture.
constexpr qint64 kMsPerHour = 3600000;
constexpr qint64 kMsPerDay = TrendRule::kMsPerDay;

QString Translated(const char* text) {
    return QCoreApplication::translate("TrendChart", text);
}

// The calendar steps the time axis may take, shortest first, with the form
// of their labels.
struct TimeStep {
    qint64 ms;    // about how long a step is
    int months;   // > 0: whole months from the first of a month
    bool clock;   // labels say the time of day
};
// TimeTicks keeps the first step whose labels fit, so the order decides the result. The hour steps
// all divide 24, so rounding the start down lands on the same hours each day. For month steps
// `months` alone sets the ticks and `ms` is not read.
constexpr TimeStep kSteps[] = {
    {kMsPerHour, 0, true},      {2 * kMsPerHour, 0, true},  {3 * kMsPerHour, 0, true},
    {6 * kMsPerHour, 0, true},  {12 * kMsPerHour, 0, true}, {kMsPerDay, 0, false},
    {2 * kMsPerDay, 0, false},  {7 * kMsPerDay, 0, false},  {14 * kMsPerDay, 0, false},
    {30 * kMsPerDay, 1, false}, {61 * kMsPerDay, 2, false}, {91 * kMsPerDay, 3, false},
    {182 * kMsPerDay, 6, false}, {365 * kMsPerDay, 12, false},
};

}  // namespace

// The unit is fixed here from the type, so the legend, axis and hover label need only the line.
TrendLine TrendChart::LineOf(const QString& name, JumpType type, std::vector<TrendPoint> points) {
    return {name + QStringLiteral(" — ") + JumpTypeText::Shown(type), std::move(points),
            JumpTypeText::TrendUnit(type)};
}

// Summaries are made once here, not at each Paint, and stay parallel to lines_: one index serves
// both, and the line's colour too. The hovered indices pointed into the old summaries, so they are
// dropped.
void TrendChart::SetLines(std::vector<TrendLine> lines) {
    lines_ = std::move(lines);
    summaries_.clear();
    for (const TrendLine& l : lines_) summaries_.push_back(TrendRule::Of(l.points));
    hoverLine_ = hoverPoint_ = -1;
}

QString TrendChart::LegendText(const TrendLine& line, const TrendSummary& summary) {
    if (summary.points.empty()) return line.name;
    if (!summary.hasSlope) {
        return line.name + QStringLiteral("  ") + Translated(QT_TRANSLATE_NOOP("TrendChart", "傾向: 日数が足りません"));
    }
    // QString::number writes a minus but no plus, so the plus is added by hand: 0.847 becomes
    // "+0.85". Number and unit go into a single arg call, which fills both markers at once.
    const double v = summary.perThirtyDays;
    return line.name + QStringLiteral("  ") +
           Translated(QT_TRANSLATE_NOOP("TrendChart", "傾向 %1 %2/30日"))
               .arg((v >= 0 ? QStringLiteral("+") : QString()) + QString::number(v, 'f', 2), line.unit);
}

// Tries each step from the shortest, building its full list of ticks before judging it, and stops
// at the first list without repeated labels that fits the width. Instants are local time, so days
// and months start at local midnight.
std::vector<std::pair<double, QString>> TrendChart::TimeTicks(qint64 x0, qint64 x1, double width,
                                                              const QFontMetricsF& fm) {
    const QLocale locale;
    std::vector<std::pair<double, QString>> ticks;
    for (const TimeStep& step : kSteps) {
        ticks.clear();
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(x0);
        // The first round instant at or after the start.
        QDateTime t;
        // Goes back to the first of the month, then forward to a month that starts a step counted
        // from January. With a 3-month step, a start in February moves on to April, since 4 % 3
        // equals 1 % 3; a 12-month step lands on January.
        if (step.months > 0) {
            t = QDateTime(QDate(from.date().year(), from.date().month(), 1), QTime(0, 0));
            while (t.date().month() % step.months != 1 % step.months) t = t.addMonths(1);
        } else if (step.ms >= kMsPerDay) {
            t = QDateTime(from.date(), QTime(0, 0));
        } else {
            // The integer division rounds the hour down to a multiple of the step: 13:40 with 6
            // hours gives 13 / 6 * 6 = 12:00. That can lie before x0, so the loop below skips
            // ticks until x0 is reached.
            const int hours = static_cast<int>(step.ms / kMsPerHour);
            t = QDateTime(from.date(), QTime(from.time().hour() / hours * hours, 0));
        }
        // Days in the language's one date form (as the reports and tables).
        const QString format = step.clock ? QStringLiteral("HH:mm") : QStringLiteral("MMM yyyy");
        const bool days = !step.clock && step.months == 0;
        double widest = 0;
        // A clock's label comes round again each day: such a step is for a
        // span within one day only.
        bool repeated = false;
        // The guard bounds the work when a short step meets a span of years. It also counts the
        // instants before x0 that give no tick.
        for (int guard = 0; guard < 400 && t.toMSecsSinceEpoch() <= x1; ++guard) {
            if (t.toMSecsSinceEpoch() >= x0) {
                const QString text = days ? DateText::Day(t.date()) : locale.toString(t, format);
                widest = std::max(widest, fm.horizontalAdvance(text));
                // Looked up before the text is added, so a second "10:00" marks the step as
                // unusable. From 09:30 to 10:30 the next day, the 1-hour and 2-hour steps repeat
                // 10:00, while the 3-hour step runs from 12:00 to 09:00 without a repeat.
                repeated = repeated || std::any_of(ticks.begin(), ticks.end(),
                                                   [&](const auto& tick) { return tick.second == text; });
                if (ticks.empty() || ticks.back().second != text) {
                    ticks.emplace_back(static_cast<double>(t.toMSecsSinceEpoch()), text);
                }
            }
            if (step.months > 0) {
                t = t.addMonths(step.months);
            } else if (step.ms >= kMsPerDay) {
                // Counts calendar days rather than milliseconds, so ticks stay at midnight when a
                // day has 23 or 25 hours.
                t = t.addDays(step.ms / kMsPerDay);
            } else {
                t = t.addMSecs(step.ms);
            }
        }
        // Labels that fit side by side with room between them.
        if (!repeated && (ticks.size() <= 1 || (widest + 16) * static_cast<double>(ticks.size()) <= width)) break;
    }
    // When no step passed the test, these are the ticks of the last one, the yearly step, even if
    // they are crowded.
    return ticks;
}

// Covers the band as well as the best: mean 30, spread 2 and best 35 give 28 to 35. With no points
// the default range remains. The padding keeps x0 below x1 even for a single point.
TrendChart::Range TrendChart::Extent() const {
    Range r;
    bool any = false;
    for (const TrendSummary& s : summaries_) {
        for (const TrendPoint& q : s.points) {
            const qint64 x = q.msecs;
            const double lo = std::min(q.mean - q.spread, q.best);
            const double hi = std::max(q.mean + q.spread, q.best);
            if (!any) {
                r = {x, x, lo, hi};
                any = true;
            }
            r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x);
            r.y0 = std::min(r.y0, lo), r.y1 = std::max(r.y1, hi);
        }
    }
    // Some room either side: an hour within a day, half a day across days.
    const bool daily = std::any_of(summaries_.begin(), summaries_.end(),
                                   [](const TrendSummary& s) { return s.daily; });
    const qint64 pad = daily ? kMsPerDay / 2 : kMsPerHour;
    r.x0 -= pad;
    r.x1 += pad;
    return r;
}

std::vector<std::vector<size_t>> TrendChart::LegendRows(const QFontMetricsF& fm, double width) const {
    std::vector<std::vector<size_t>> rows(1);
    double x = 0;
    for (size_t li = 0; li < lines_.size(); ++li) {
        // 20 pixels for the line sample and its gap, and 24 after the text; Paint advances by the
        // same amounts, so a change must be made in both.
        const double w = 20 + fm.horizontalAdvance(LegendText(lines_[li], summaries_[li])) + 24;
        // An entry wider than the whole width still gets a row of its own; testing x > 0 avoids an
        // empty row before it.
        if (x > 0 && x + w > width) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(li);
        x += w;
    }
    return rows;
}

// Lowers the top of the area by each legend row beyond the first: three rows at a font height of
// 16 take 2 * 20 = 40 pixels. LegendRows returns at least one row, so the offset is never
// negative.
ChartFrame TrendChart::FrameFor(const QRectF& area, const QFontMetricsF& fm, const Range& r,
                                std::vector<double>& yTicks) const {
    const size_t legendRows = LegendRows(fm, area.width() - 80).size();
    ChartFrame frame(area.adjusted(0, (static_cast<double>(legendRows) - 1) * (fm.height() + 4), 0, 0));
    double y0 = r.y0, y1 = r.y1;
    yTicks = ChartFrame::Ticks(y0, y1, 5);
    frame.SetX(static_cast<double>(r.x0), static_cast<double>(r.x1));
    frame.SetY(y0, y1);
    return frame;
}

void TrendChart::Paint(QPainter& p, const QRectF& area, const QPalette& palette) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(area, palette.color(QPalette::Window));
    const Range r = Extent();
    // PointAt has no painter, so it needs this font to count the same legend rows and get the same
    // plot.
    font_ = p.font();
    const QFontMetricsF fm(p.font());
    std::vector<double> yTicks;
    const ChartFrame frame = FrameFor(area, fm, r, yTicks);
    const QRectF plot = frame.Plot();
    const bool any = std::any_of(summaries_.begin(), summaries_.end(),
                                 [](const TrendSummary& s) { return !s.points.empty(); });
    std::vector<double> xTicks;
    std::vector<QString> xTexts;
    // Without points the extent is only the default range near the epoch, whose dates would mean
    // nothing on the axis.
    if (any) {
        for (const auto& [x, text] : TimeTicks(r.x0, r.x1, plot.width(), fm)) {
            xTicks.push_back(x);
            xTexts.push_back(text);
        }
    }
    frame.Draw(
        p, palette, xTicks,
        [&](double x) {
            // The exact comparison works for values taken unchanged from xTicks; any other value
            // gets an empty label.
            const auto it = std::find(xTicks.begin(), xTicks.end(), x);
            return it == xTicks.end() ? QString() : xTexts[static_cast<size_t>(it - xTicks.begin())];
        },
        yTicks, lines_.empty() ? QStringLiteral("cm") : lines_.front().unit, lines_.empty() || lines_.front().unit == QStringLiteral("cm") ? 0 : 2);
    // Leaves 4 pixels around the plot so that markers on its edge are not cut in half.
    p.setClipRect(plot.adjusted(-4, -4, 4, 4));
    for (size_t li = 0; li < summaries_.size(); ++li) {
        const TrendSummary& s = summaries_[li];
        if (s.points.empty()) continue;
        const QColor c = ChartFrame::LineColour(palette, static_cast<int>(li));
        auto at = [&](const TrendPoint& q, double y) {
            return frame.Map(static_cast<double>(q.msecs), y);
        };
        // The spread around the mean.
        QPainterPath band;
        band.moveTo(at(s.points.front(), s.points.front().mean + s.points.front().spread));
        // Runs along the upper edge from oldest to newest, then back along the lower edge, so that
        // closing the path encloses the band. A single point gives a band without width, and only
        // its markers show.
        for (const TrendPoint& q : s.points) band.lineTo(at(q, q.mean + q.spread));
        for (auto it = s.points.rbegin(); it != s.points.rend(); ++it) {
            band.lineTo(at(*it, it->mean - it->spread));
        }
        band.closeSubpath();
        QColor fill = c;
        fill.setAlpha(45);
        p.fillPath(band, fill);
        QPolygonF mean, best;
        for (const TrendPoint& q : s.points) {
            mean << at(q, q.mean);
            best << at(q, q.best);
        }
        p.setPen(QPen(c, 1.5, Qt::DashLine));
        p.drawPolyline(mean);
        p.setPen(QPen(c, 2));
        p.drawPolyline(best);
        p.setBrush(c);
        for (const QPointF& q : best) p.drawEllipse(q, 3.5, 3.5);
        p.setBrush(Qt::NoBrush);
        for (const QPointF& q : mean) p.drawEllipse(q, 2.5, 2.5);
        // The trend of the daily bests across the dates shown.
        if (s.hasSlope) {
            // A factor below 100 makes darker() return a lighter colour, so the trend stands out
            // from its line on dark and light backgrounds alike.
            QColor tc = c.darker(palette.color(QPalette::Base).lightness() < 128 ? 70 : 130);
            p.setPen(QPen(tc, 2, Qt::DotLine));
            p.drawLine(frame.Map(static_cast<double>(r.x0), s.At(r.x0)),
                       frame.Map(static_cast<double>(r.x1), s.At(r.x1)));
        }
    }
    p.setClipping(false);
    // Legend and slopes above the plot, wrapped into rows.
    const std::vector<std::vector<size_t>> rows = LegendRows(fm, plot.width() + 60);
    // The centre of the first row, counted up so that the last row ends just above the plot. With
    // a font height of 16 and three rows it starts 54 pixels above the plot and the last row sits
    // at 14.
    double y = plot.top() - fm.height() / 2 - 6 - (static_cast<double>(rows.size()) - 1) * (fm.height() + 4);
    for (const std::vector<size_t>& row : rows) {
        double x = plot.left();
        for (size_t li : row) {
            const QColor c = ChartFrame::LineColour(palette, static_cast<int>(li));
            const QString text = LegendText(lines_[li], summaries_[li]);
            p.setPen(QPen(c, 2));
            p.drawLine(QPointF(x, y), QPointF(x + 16, y));
            p.setPen(palette.color(QPalette::Text));
            p.drawText(QPointF(x + 20, y + fm.ascent() / 2 - 1), text);
            x += 20 + fm.horizontalAdvance(text) + 24;
        }
        y += fm.height() + 4;
    }
    const bool daily = std::any_of(summaries_.begin(), summaries_.end(),
                                   [](const TrendSummary& s) { return s.daily; });
    const QString key = daily ? Translated(QT_TRANSLATE_NOOP("TrendChart", "一日ごと  実線: 最高  破線: 平均  帯: 標準偏差  点線: 傾向"))
                              : Translated(QT_TRANSLATE_NOOP("TrendChart", "実線: 最高  破線: 平均  帯: 標準偏差  点線: 傾向"));
    p.setPen(palette.color(QPalette::Text));
    p.drawText(QRectF(plot.left(), plot.bottom() + fm.height() + 6, plot.width(), fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, key);
    // The label of the point under the pointer.
    if (hoverLine_ >= 0 && hoverLine_ < static_cast<int>(summaries_.size()) && hoverPoint_ >= 0 &&
        hoverPoint_ < static_cast<int>(summaries_[hoverLine_].points.size())) {
        // SetHovered stores indices unchecked, so both were tested against the current summaries
        // before this use.
        const TrendSummary& s = summaries_[hoverLine_];
        const TrendPoint& q = s.points[hoverPoint_];
        const QString unit = lines_[hoverLine_].unit;
        // A daily point is labelled with its day from dayMsecs, while its place on the axis comes
        // from msecs.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(s.daily ? q.dayMsecs : q.msecs);
        const QPointF at = frame.Map(static_cast<double>(q.msecs), q.best);
        // Each arg fills the lowest marker left, so the calls must follow the numbering; the last
        // one puts the unit in all three places of %5.
        const QString label = Translated(QT_TRANSLATE_NOOP("TrendChart", "%1  最高 %2 %5  平均 %3 %5  SD %4 %5"))
                                  .arg(s.daily ? DateText::Day(when.date()) : DateText::Minute(when))
                                  .arg(q.best, 0, 'f', 3)
                                  .arg(q.mean, 0, 'f', 3)
                                  .arg(q.spread, 0, 'f', 3)
                                  .arg(unit);
        p.setPen(QPen(palette.color(QPalette::Text), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 6.5, 6.5);
        const double w = fm.horizontalAdvance(label) + 12, h = fm.height() + 8;
        QRectF box(at.x() + 8, at.y() - h - 8, w, h);
        // The box normally sits above and to the right of the point; it flips to the left or below
        // when it would leave the area on that side.
        if (box.right() > area.right()) box.moveRight(at.x() - 8);
        if (box.top() < area.top()) box.moveTop(at.y() + 8);
        p.setPen(palette.color(QPalette::ToolTipText));
        p.setBrush(palette.color(QPalette::ToolTipBase));
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, label);
    }
    p.restore();
}

// Only the markers of the bests count, within 8 pixels, compared as squared distances. On a tie
// the later point wins, which is also the one drawn on top. `line` and `point` stay untouched when
// nothing is found.
bool TrendChart::PointAt(const QRectF& area, const QPointF& pos, int& line, int& point) const {
    std::vector<double> ticks;
    const ChartFrame frame = FrameFor(area, QFontMetricsF(font_), Extent(), ticks);
    double nearest = 8.0 * 8.0;
    bool found = false;
    for (size_t li = 0; li < summaries_.size(); ++li) {
        for (size_t k = 0; k < summaries_[li].points.size(); ++k) {
            const TrendPoint& q = summaries_[li].points[k];
            const QPointF d = frame.Map(static_cast<double>(q.msecs), q.best) - pos;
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
