// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SessionReport.h"

#include <QCoreApplication>
#include <QDate>
#include <QFontMetricsF>
#include <algorithm>
#include <array>

#include "language/DateText.h"
#include "language/JumpTypeText.h"
#include "reports/ReportPage.h"
#include "reports/ReportText.h"

namespace brumo {
namespace {

// Draws a testing session's report page by page: the first page carries a heading, a bar chart of
// the athletes' bests and the start of the table, and later pages carry only more table rows.
// Paint picks the slice of rows_ for a page from RowsOn, the same capacities PageCount uses, so
// page count and page contents agree. PaintBars and PaintTable both walk rows_ in its given order,
// and rebound_ decides for both how values are written. Layout is fixed from the top down, with
// only the table's columns measured from their texts.
constexpr double kMargin = ReportPage::kMargin;
constexpr double kWidth = ReportPage::kWidth - 2 * kMargin;
constexpr double kRow = 12.0;
constexpr double kBarsTop = 96.0, kBarsHeight = 200.0;
// 96 + 200 + 24 = 320, so the first page's table starts 24 below the chart's area.
constexpr double kFirstTableTop = kBarsTop + kBarsHeight + 24.0;
constexpr double kFooterTop = ReportPage::kFooterTop;
constexpr double kCellPad = 8.0;
const QColor kFlagged(192, 0, 0);

// Looks a text up at run time in the "Report" context. Because it receives a variable, literals
// passed to it are wrapped in QT_TRANSLATE_NOOP, which lets the translation tools find them.
QString Report(const char* text) {
    return QCoreApplication::translate("Report", text);
}

}  // namespace

// rebound_ is taken from the member session_, as the parameter has been moved from by then. This
// relies on session_ being declared before rebound_ in the class.
SessionReport::SessionReport(TestingSession session, std::vector<BoardRow> rows)
    : session_(std::move(session)),
      rows_(std::move(rows)),
      rebound_(JumpTypes::Rebound(session_.type)) {}

// The first page holds fewer rows because its table starts below the chart; later pages start at
// the margin. PageCount and Paint must both take their capacities from here, or rows would be lost
// or repeated between pages.
size_t SessionReport::RowsOn(bool firstPage) const {
    return ReportPage::RowsFrom(firstPage ? kFirstTableTop : kMargin, kRow);
}

int SessionReport::PageCount() const {
    return ReportPage::Pages(rows_.size(), RowsOn(true), RowsOn(false));
}

// Page 0 takes rows 0 up to the first page's capacity. The closing restore() has no save() in this
// method; it pairs with the state Begin leaves on the painter, so an early return added here would
// have to restore too.
void SessionReport::Paint(QPainter& p, int index) const {
    ReportPage::Begin(p);
    const size_t first = RowsOn(true), later = RowsOn(false);
    if (index == 0) {
        p.setPen(Qt::black);
        ReportText::Fitted(p, QRectF(kMargin, kMargin - 6, kWidth, 22),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           Report(QT_TRANSLATE_NOOP("Report", "テストのセッション")), 16, true);
        // The group's name is preferred; without one the athletes' numbers are listed, such as "3,
        // 5, 8" put in place of %1.
        QString who = session_.group;
        if (who.isEmpty()) {
            QStringList numbers;
            for (uint32_t n : session_.numbers) numbers << QString::number(n);
            who = Report(QT_TRANSLATE_NOOP("Report", "番号 %1"))
                      .arg(numbers.join(QStringLiteral(", ")));
        }
        ReportText::Fitted(p, QRectF(kMargin, kMargin + 18, kWidth, 16),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           DateText::Day(QDate::fromString(session_.day, Qt::ISODate)) +
                               QStringLiteral("    ") + who + QStringLiteral("    ") +
                               JumpTypeText::Shown(session_.type) + QStringLiteral("    ") +
                               QCoreApplication::translate("Report", "%n 回", nullptr,
                                                           static_cast<int>(session_.seriesSize)),
                           11);
        if (!session_.notes.isEmpty()) {
            ReportText::Fitted(p, QRectF(kMargin, kMargin + 36, kWidth, 14),
                               Qt::AlignLeft | Qt::AlignVCenter, session_.notes, 9);
        }
        PaintBars(p, kBarsTop, kBarsHeight);
        PaintTable(p, kFirstTableTop, 0, std::min(rows_.size(), first));
    } else {
        // Page 1 starts right after the first page's rows. With capacities of 30 and 50, say, page
        // 2 starts at 30 + 1 * 50 = row 80 and ends before row 130 or at the roster's end.
        const size_t start = first + static_cast<size_t>(index - 1) * later;
        PaintTable(p, kMargin, start, std::min(rows_.size(), start + later));
    }
    ReportPage::Footer(p, index, PageCount());
    p.restore();
}

void SessionReport::PaintBars(QPainter& p, double top, double height) const {
    // The day's bests, one bar an athlete in the roster's order; a flagged
    // athlete's bar in red with "▼" under it (words in the table, never
    // colour alone).
    double most = 0.0;
    // A missing best counts as 0 here, so it never sets the scale.
    for (const BoardRow& r : rows_) most = std::max(most, r.best.value_or(0.0));
    // Both divisions below depend on this return: the slot width divides by the number of rows and
    // the bar height by the largest best.
    if (rows_.empty() || most <= 0.0) return;
    // Room above the tallest bar for its value, under the chart's title.
    const double labels = 14.0, plotTop = top + 24.0, plotHeight = height - labels - 24.0;
    const double slot = kWidth / static_cast<double>(rows_.size());
    // A bar takes 70% of its slot up to a width of 28: a slot of 20 gives 14, while a slot of 50
    // would give 35 and is held at 28. A small roster thus keeps slim bars centred in wide slots.
    const double bar = std::min(28.0, slot * 0.7);
    p.setFont(ReportText::Font(8));
    p.setPen(Qt::black);
    p.drawText(QRectF(kMargin, top - 4, kWidth, 12), Qt::AlignLeft | Qt::AlignVCenter,
               rebound_ ? Report(QT_TRANSLATE_NOOP("Report", "その日の最高 RJ指数 (m/s)"))
                        : Report(QT_TRANSLATE_NOOP("Report", "その日の最高跳躍高 (cm)")));
    p.setPen(QPen(QColor(160, 160, 160), 0.4));
    p.drawLine(QPointF(kMargin, plotTop + plotHeight),
               QPointF(kMargin + kWidth, plotTop + plotHeight));
    for (size_t i = 0; i < rows_.size(); ++i) {
        const BoardRow& r = rows_[i];
        const double x = kMargin + slot * static_cast<double>(i) + (slot - bar) / 2.0;
        if (r.best) {
            // Heights are relative to the day's largest best. With the page's chart height of 200
            // the plot is 200 - 14 - 24 = 162 high, so a best of 30 against a largest of 40 gives
            // 121.5.
            const double h = *r.best / most * plotHeight;
            p.fillRect(QRectF(x, plotTop + plotHeight - h, bar, h),
                       r.flag.flagged ? kFlagged : QColor(40, 90, 170));
            p.setPen(Qt::black);
            // The box is 10 wider than the bar on both sides, since a value can be wider than a
            // narrow bar.
            p.drawText(QRectF(x - 10, plotTop + plotHeight - h - 11, bar + 20, 10), Qt::AlignCenter,
                       QString::fromStdString(SessionBoard::Value(r.best, rebound_)));
        }
        // Drawn outside the test for a best, so an athlete without a result still keeps a slot and
        // a number under the base line.
        p.setPen(r.flag.flagged ? kFlagged : Qt::black);
        p.drawText(
            QRectF(kMargin + slot * static_cast<double>(i), plotTop + plotHeight + 2, slot, labels),
            Qt::AlignCenter,
            QString::number(r.subject) + (r.flag.flagged ? QStringLiteral(" \u25BC") : QString()));
    }
}

// Draws rows first up to, but not including, last, under a heading row of their own. All texts are
// built before anything is drawn because the column widths depend on them.
void SessionReport::PaintTable(QPainter& p, double top, size_t first, size_t last) const {
    constexpr size_t kCount = SessionBoard::kColumns;
    auto title = [](size_t c) { return Report(SessionBoard::Title(static_cast<int>(c))); };
    std::vector<std::array<QString, kCount>> cells;
    for (size_t i = first; i < last; ++i) {
        std::array<QString, kCount>& row = cells.emplace_back();
        for (size_t c = 0; c < kCount; ++c) {
            // The verdict is a text to translate; the other cells come ready as UTF-8.
            row[c] = c == SessionBoard::kReadiness ? Report(SessionBoard::Verdict(rows_[i]))
                                                   : QString::fromStdString(SessionBoard::Cell(
                                                         rows_[i], static_cast<int>(c), rebound_));
        }
    }
    const QFont font = ReportText::Font(8);
    double widths[kCount];
    double total = 0;
    for (size_t c = 0; c < kCount; ++c) {
        QStringList texts = {title(c)};
        for (const auto& row : cells) texts << row[c];
        // Measured from this page's cells and the heading, so a column's width can differ between
        // pages.
        widths[c] = ReportText::Widest(font, texts) + kCellPad;
        total += widths[c];
    }
    // A name too long for the page gives way (it is elided, the numbers never).
    if (total > kWidth) {
        // Only the name column gives up the excess, down to 40: with a total 30 too wide, a name
        // column of 120 becomes 90.
        widths[SessionBoard::kName] =
            std::max(40.0, widths[SessionBoard::kName] - (total - kWidth));
    }
    p.setFont(font);
    double x = kMargin;
    p.setPen(Qt::black);
    for (size_t c = 0; c < kCount; ++c) {
        p.drawText(QRectF(x, top, widths[c], kRow), Qt::AlignCenter, title(c));
        x += widths[c];
    }
    // After the heading loop x stands at the right edge, so this is the width after any narrowing,
    // which total is not.
    const double width = x - kMargin;
    p.setPen(QPen(QColor(160, 160, 160), 0.4));
    p.drawLine(QPointF(kMargin, top + kRow), QPointF(kMargin + width, top + kRow));
    const QFontMetricsF fm(font);
    for (size_t i = 0; i < cells.size(); ++i) {
        const double y = top + (1 + static_cast<double>(i)) * kRow;
        // cells counts from 0 on this page while rows_ counts over the whole roster, hence the
        // offset.
        const bool flagged = rows_[first + i].flag.flagged;
        x = kMargin;
        for (size_t c = 0; c < kCount; ++c) {
            p.setPen(flagged && c >= SessionBoard::kChange ? kFlagged : Qt::black);
            const bool left = c == SessionBoard::kName || c == SessionBoard::kReadiness;
            const QRectF cell = left ? QRectF(x + kCellPad / 2, y, widths[c] - kCellPad, kRow)
                                     : QRectF(x, y, widths[c] - kCellPad / 2, kRow);
            p.drawText(cell, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       fm.elidedText(cells[i][c], Qt::ElideRight, cell.width()));
            x += widths[c];
        }
    }
    p.setPen(QPen(QColor(160, 160, 160), 0.4));
    // One row more than cells, for the heading: 10 athletes give a frame 11 * 12 = 132 high.
    p.drawRect(QRectF(kMargin, top, width, (1 + static_cast<double>(cells.size())) * kRow));
}

}  // namespace brumo
