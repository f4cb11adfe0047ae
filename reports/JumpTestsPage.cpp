// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/JumpTestsPage.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <algorithm>

#include "display/DropProfileChart.h"
#include "language/DateText.h"
#include "library/LibraryTime.h"
#include "reports/ReportPage.h"
#include "reports/ReportText.h"

namespace brumo {
namespace {

// Gathers the drop-jump profiles, utilisation ratios and timed tests from a list of rows and draws
// them as up to three parts on one page. Paint moves a running y downwards: heading and line
// advance it, and room turns what is left into a number of lines. Earlier parts hold back space
// for later ones through kept, so the order of the parts and the arguments of room must change
// together.
constexpr double kMargin = ReportPage::kMargin;
constexpr double kWidth = ReportPage::kWidth - 2 * kMargin;
constexpr double kLine = 12.0;
constexpr double kChartHeight = 260.0;
constexpr double kBottom = ReportPage::kFooterTop - 8.0;

QString Said(const char* text) {
    return QCoreApplication::translate("Report", text);
}

QString Day(const QString& iso) {
    return DateText::Day(LibraryTime::Date(iso));
}

// The last `n` of `all`, oldest first.
template <typename T>
std::vector<T> Last(const std::vector<T>& all, size_t n) {
    // With fewer than n entries the whole vector is returned.
    return std::vector<T>(all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())),
                          all.end());
}

}  // namespace

JumpTestsPage::JumpTestsPage(const std::vector<HistoryRow>& rows)
    : drops_(DropProfiles::Of(rows)), eur_(EccentricUtilisation::Of(rows)) {
    for (const HistoryRow& r : rows) {
        // A timed test without jumps is left out, so it does not bring up this part or the page by
        // itself.
        if (r.kind == JumpType::kRjTime && r.jumps > 0) timed_.push_back(r);
    }
    std::sort(timed_.begin(), timed_.end(),
              [](const HistoryRow& a, const HistoryRow& b) { return a.startedAt < b.startedAt; });
}

// Expects a painter already scaled by ReportPage::Begin, since all positions are in points.
void JumpTestsPage::Paint(QPainter& p) const {
    p.setPen(Qt::black);
    ReportText::Fitted(p, QRectF(kMargin, kMargin - 6, kWidth, 22),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       Said(QT_TRANSLATE_NOOP("Report", "跳躍テスト")), 16, true);
    double y = kMargin + 24;
    auto heading = [&](const QString& text) {
        y += 6;
        ReportText::Fitted(p, QRectF(kMargin, y, kWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                           text, 11, true);
        y += 16;
    };
    auto line = [&](const QString& text) {
        ReportText::Fitted(p, QRectF(kMargin + 8, y, kWidth - 8, kLine),
                           Qt::AlignLeft | Qt::AlignVCenter, text, 9);
        y += kLine;
    };
    // Each part leaves room for a heading and up to five lines of each after it.
    auto room = [&](double after) {
        // At least one line is granted even when the space is used up. After the chart y is 354,
        // so (800 - 354) / 12 gives 37 lines before anything is held back.
        return static_cast<size_t>(std::max(1.0, (kBottom - y) / kLine - after));
    };
    auto kept = [](size_t lines) {
        // The 2 stands for the heading, whose 22 points fit in two lines of 12. Ten entries hold
        // back 7 lines, three hold back 5, none hold back nothing.
        return lines == 0 ? 0.0 : 2.0 + static_cast<double>(std::min<size_t>(lines, 5));
    };
    if (!drops_.empty()) {
        // The last entry is taken as the newest, so the list must run oldest first.
        const DropProfileDay& newest = drops_.back();
        heading(Said(QT_TRANSLATE_NOOP("Report", "ドロップジャンプ・プロファイル")));
        p.setFont(ReportText::Font(8));
        DropProfileChart::Paint(p, QRectF(kMargin, y, kWidth, kChartHeight), ReportPage::Paper(),
                                Day(newest.day), newest.steps);
        p.setPen(Qt::black);
        y += kChartHeight + 6;
        // room is evaluated once, before the first line moves y. With ten ratio days and three
        // timed tests, 37.2 - 12 leaves the 25 newest profile days.
        for (const DropProfileDay& d :
             Last(drops_, room(kept(eur_.size()) + kept(timed_.size())))) {
            QStringList steps;
            for (const DropStep& s : d.steps) {
                steps << QStringLiteral("%1 cm %2")
                             .arg(s.dropCm)
                             .arg(ReportText::Fixed(s.bestRsi, 2));
            }
            line(QStringLiteral("%1    %2    %3")
                     .arg(Day(d.day), DropProfileChart::BestText(d.steps),
                          steps.join(QStringLiteral(" · "))));
        }
    }
    if (!eur_.empty()) {
        heading(Said(QT_TRANSLATE_NOOP("Report", "反動利用率 (CMJ ÷ SJ の最高)")));
        for (const EurDay& d : Last(eur_, room(kept(timed_.size())))) {
            line(Said(QT_TRANSLATE_NOOP("Report", "%1    CMJ %2 cm    SJ %3 cm    %4"))
                     .arg(Day(d.day), ReportText::Fixed(d.cmjBestCm, 1),
                          ReportText::Fixed(d.sjBestCm, 1), ReportText::Fixed(d.ratio, 2)));
        }
    }
    if (!timed_.empty()) {
        heading(Said(QT_TRANSLATE_NOOP("Report", "時間内の連続跳躍 (Bosco の平均パワー)")));
        // The last part holds nothing back and may run down to kBottom.
        for (const HistoryRow& r : Last(timed_, room(0.0))) {
            const QDateTime at = LibraryTime::Parse(r.startedAt);
            // A power of zero or less prints as a dash.
            line(Said(QT_TRANSLATE_NOOP("Report",
                                        "%1    %2 秒    %3 回    %4 W/kg    RJ 指数 最高 %5"))
                     .arg(at.isValid() ? DateText::Minute(at) : r.startedAt.left(16))
                     .arg(r.testSeconds)
                     .arg(r.jumps)
                     .arg(r.boscoWattsPerKg > 0 ? ReportText::Fixed(r.boscoWattsPerKg, 2)
                                                : QStringLiteral("-"),
                          ReportText::Fixed(r.bestRj, 2)));
        }
    }
}

}  // namespace brumo
