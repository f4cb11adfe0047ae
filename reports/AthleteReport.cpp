// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/AthleteReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPalette>
#include <algorithm>
#include <array>

#include "display/TrendChart.h"
#include "language/DateText.h"
#include "library/LibraryHistory.h"
#include "library/LibraryTime.h"
#include "reports/ReportPage.h"
#include "reports/ReportText.h"

namespace brumo {
namespace {

// Lays out an athlete's series on A4 pages, in points. The constructor keeps the rows within the
// dates, sorts them oldest first and builds the jump tests' page from the result, so the other
// methods work on a settled list. RowsOn and TablePages give both the page count and the slice of
// rows that Paint draws, so a change to the layout constants reaches both. Paint draws one page
// per index from 0: heading, chart and first rows, then further rows, then the tests.
constexpr double kMargin = ReportPage::kMargin;
constexpr double kWidth = ReportPage::kWidth - 2 * kMargin;
constexpr double kRow = 11.0;
constexpr double kChartTop = 100.0, kChartHeight = 240.0;
constexpr double kFirstTableTop = kChartTop + kChartHeight + 16.0;
constexpr double kFooterTop = ReportPage::kFooterTop;

QString Translated(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

QFont Font(int points, bool bold = false) {
    return ReportText::Font(points, bold);
}

QString Fixed(double v, int decimals) {
    return ReportText::Fixed(v, decimals);
}

QString Day(const QString& iso) {
    return DateText::Day(QDate::fromString(iso, Qt::ISODate));
}

constexpr double kCellPad = 8.0;  // a cell's room beside its widest text

}  // namespace

// An empty bound lets every day through on its side. Only the day is compared, so a series started
// at 23:59 on the last day still counts.
bool AthleteReport::InRange(const QString& startedAt, const QString& from, const QString& to) {
    const QString day = LibraryTime::Day(startedAt);  // "YYYY-MM-DD" sorts as dates do
    return (from.isEmpty() || day >= from) && (to.isEmpty() || day <= to);
}

AthleteReport::AthleteReport(AthleteRow athlete, std::vector<HistoryRow> rows, QString from,
                             QString to)
    : athlete_(std::move(athlete)), from_(std::move(from)), to_(std::move(to)), tests_({}) {
    for (HistoryRow& r : rows) {
        // The members are tested because the parameters were moved from above.
        if (InRange(r.startedAt, from_, to_)) rows_.push_back(std::move(r));
    }
    std::sort(rows_.begin(), rows_.end(),
              [](const HistoryRow& a, const HistoryRow& b) { return a.startedAt < b.startedAt; });
    // tests_ starts from an empty list and is replaced here, once rows_ is filtered and sorted.
    tests_ = JumpTestsPage(rows_);
}

// The first page's table starts at 356, under the chart, and holds 39 rows; later pages start at
// the margin and hold 67.
size_t AthleteReport::RowsOn(bool firstPage) const {
    return ReportPage::RowsFrom(firstPage ? kFirstTableTop : kMargin, kRow);
}

// At least 1 even without rows, so the heading and chart have a page. 106 rows fill two pages (39
// + 67), 107 need a third.
int AthleteReport::TablePages() const {
    return ReportPage::Pages(rows_.size(), RowsOn(true), RowsOn(false));
}

int AthleteReport::PageCount() const {
    return TablePages() + (tests_.Empty() ? 0 : 1);
}

// Begin saves and scales the painter and the restore at the end undoes both, so the caller gets it
// back as it was. The tests' page, when there is one, has the index TablePages().
void AthleteReport::Paint(QPainter& p, int index) const {
    ReportPage::Begin(p);
    const size_t first = RowsOn(true), later = RowsOn(false);
    if (index == 0) {
        p.setPen(Qt::black);
        ReportText::Fitted(
            p, QRectF(kMargin, kMargin - 6, kWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
            Translated("Report", QT_TRANSLATE_NOOP("Report", "選手レポート")), 16, true);
        ReportText::Fitted(p, QRectF(kMargin, kMargin + 18, kWidth, 16),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           Translated("MainViewDisplay", "番号：") +
                               QString::number(athlete_.subjectNumber) + "  " + athlete_.name,
                           11);
        // Without dates the report covers every series, and says so.
        const QString span = from_.isEmpty() && to_.isEmpty()
                                 ? Translated("Report", QT_TRANSLATE_NOOP("Report", "すべての系列"))
                                 : (Day(from_) + QStringLiteral(" – ") + Day(to_)).trimmed();
        ReportText::Fitted(p, QRectF(kMargin, kMargin + 36, kWidth, 14),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           Translated("Report", QT_TRANSLATE_NOOP("Report", "期間 %1    %2 件"))
                               .arg(span)
                               .arg(rows_.size()),
                           9);
        TrendChart chart;
        const JumpType type = LibraryHistory::NewestType(rows_);
        chart.SetLines(
            {TrendChart::LineOf(athlete_.name, type, LibraryHistory::Trend(rows_, type))});
        // Fitted leaves its own font on the painter, so the chart's size is set after the
        // headings.
        p.setFont(Font(8));
        chart.Paint(p, QRectF(kMargin, kChartTop, kWidth, kChartHeight), ReportPage::Paper());
        PaintTable(p, kFirstTableTop, kFooterTop - 8.0, 0, std::min(rows_.size(), first));
    } else if (index >= TablePages()) {
        tests_.Paint(p);
    } else {
        // Page 1 starts at row 39 and page 2 at row 106, both counted from 0.
        const size_t start = first + static_cast<size_t>(index - 1) * later;
        PaintTable(p, kMargin, kFooterTop - 8.0, start, std::min(rows_.size(), start + later));
    }
    ReportPage::Footer(p, index, PageCount());
    p.restore();
}

void AthleteReport::PaintTable(QPainter& p, double top, double bottom, size_t first,
                               size_t last) const {
    struct Column {
        const char* title;
        double width;
    };
    // These widths are minima. They add up to 495 of the 511 points between the margins, which
    // leaves 16 for columns that grow. The titles are translated at each paint, so the static
    // table does not depend on the language.
    static const Column kColumns[] = {
        {QT_TRANSLATE_NOOP("Report", "計測開始"), 110},
        {QT_TRANSLATE_NOOP("Report", "試技"), 45},
        {QT_TRANSLATE_NOOP("Report", "跳躍数"), 50},
        {QT_TRANSLATE_NOOP("Report", "平均 (cm)"), 70},
        {QT_TRANSLATE_NOOP("Report", "最高 (cm)"), 70},
        {QT_TRANSLATE_NOOP("Report", "標準偏差 (cm)"), 80},
        {QT_TRANSLATE_NOOP("Report", "体重 (kg)"), 70},
    };
    (void)bottom;
    // Each column as wide as its widest text on this page, title included.
    constexpr size_t kCount = std::size(kColumns);
    std::vector<std::array<QString, kCount>> cells;
    for (size_t i = first; i < last; ++i) {
        const HistoryRow& r = rows_[i];
        const QDateTime started = LibraryTime::Parse(r.startedAt);
        // A start that does not parse is shown as its first 16 characters.
        cells.push_back({started.isValid() ? DateText::Minute(started) : r.startedAt.left(16),
                         QString::number(r.trialNumber), QString::number(r.jumps),
                         Fixed(r.meanHeightCm, 3), Fixed(r.bestHeightCm, 3),
                         Fixed(r.spreadHeightCm, 3), Fixed(r.weightKg, 2)});
    }
    const QFont font = Font(8);
    double widths[kCount];
    for (size_t c = 0; c < kCount; ++c) {
        QStringList texts = {Translated("Report", kColumns[c].title)};
        for (const auto& row : cells) texts << row[c];
        widths[c] = std::max(kColumns[c].width, ReportText::Widest(font, texts) + kCellPad);
    }
    p.setFont(font);
    p.setPen(Qt::black);
    double x = kMargin;
    for (size_t c = 0; c < kCount; ++c) {
        p.drawText(QRectF(x, top, widths[c], kRow), Qt::AlignCenter,
                   Translated("Report", kColumns[c].title));
        x += widths[c];
    }
    const double width = x - kMargin;
    p.setPen(QPen(QColor(160, 160, 160), 0.4));
    p.drawLine(QPointF(kMargin, top + kRow), QPointF(kMargin + width, top + kRow));
    p.setPen(Qt::black);
    for (size_t i = 0; i < cells.size(); ++i) {
        const double y = top + (1 + static_cast<double>(i)) * kRow;
        x = kMargin;
        for (size_t c = 0; c < kCount; ++c) {
            // The start is set left with half the pad on either side; numbers are set right with
            // half the pad before the next column.
            const QRectF cell = c == 0 ? QRectF(x + kCellPad / 2, y, widths[c] - kCellPad, kRow)
                                       : QRectF(x, y, widths[c] - kCellPad / 2, kRow);
            p.drawText(cell, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       cells[i][c]);
            x += widths[c];
        }
    }
    p.setPen(QPen(QColor(160, 160, 160), 0.4));
    // Needs first <= last, as the difference is unsigned. One row gives a box of 22 points: the
    // titles and the row.
    p.drawRect(QRectF(kMargin, top, width, (1 + static_cast<double>(last - first)) * kRow));
}

}  // namespace brumo
