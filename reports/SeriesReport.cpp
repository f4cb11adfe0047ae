// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SeriesReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <algorithm>
#include <cmath>

#include "core/BoscoPower.h"
#include "core/JumpType.h"
#include "core/StartTime.h"
#include "language/JumpTypeText.h"
#include "display/MainViewDisplay.h"
#include "language/DateText.h"
#include "platform/PersonName.h"
#include "reports/ReportGraph.h"
#include "reports/ReportPage.h"
#include "reports/ReportText.h"

namespace brumo {
namespace {

// Reports one series of jumps: page 0 holds the heading, three graphs, the first jumps and the
// statistics, and later pages hold further jumps. The jump table is set in blocks side by side,
// each with a full set of columns. ColumnWidths is measured from the whole series and kept, and
// Blocks, PageCount and PaintJumps build on it, so counting and drawing agree. Jumps are numbered
// from 1, and the ranges passed to PaintJumps include both ends.
constexpr double kMargin = ReportPage::kMargin;
constexpr double kWidth = ReportPage::kWidth - 2 * kMargin;
constexpr double kGraphsTop = 100.0, kGraphHeight = 92.0;
constexpr double kRow = 11.0;
constexpr double kFooterTop = ReportPage::kFooterTop;
constexpr double kStatisticsRows = 8;
// The statistics' lowest place: 808 - 14 - 88 gives 706, which leaves a line's room above the
// footer.
constexpr double kStatisticsTop = kFooterTop - 14.0 - kStatisticsRows * kRow;
constexpr double kFirstTableTop = kGraphsTop + 3 * kGraphHeight + 14.0;
constexpr double kBlockGap = 12.0;

QString Report(const char* source) {
    return QCoreApplication::translate("Report", source);
}
QString View(const char* source) {
    return QCoreApplication::translate("MainViewDisplay", source);
}

QFont Font(int points, bool bold = false) {
    return ReportText::Font(points, bold);
}

QString Fixed(double v, int decimals) {
    return ReportText::Fixed(v, decimals);
}

QString Title(JumpField field) {
    return QCoreApplication::translate("JumpTable", JumpTable::Column(field).title);
}

QString Unit(JumpField field) {
    const char* unit = JumpTable::Column(field).unit;
    return *unit ? QStringLiteral("(%1)").arg(QLatin1String(unit)) : QString();
}

// The start as a coach reads it, in the language's date form.
QString Started(const StartTime& t) {
    // Valid only when both the date and the time are; otherwise the start's own text is printed.
    const QDateTime when(QDate(t.Year(), t[1], t[2]), QTime(t[3], t[4], t[5]));
    return when.isValid() ? DateText::Second(when) : QString::fromStdString(t.Shown());
}

constexpr double kCellPad = 8.0;  // a cell's room beside its widest text

}  // namespace

// The formula goes to the table and is kept as well, because the heading and the statistics ask
// whether there is one. The source text ends up in the middle of each page's footer.
SeriesReport::SeriesReport(const ResultSet& series, const SeriesStatistics& statistics,
                           PowerFormula formula, QString source)
    : series_(series),
      statistics_(statistics),
      formula_(formula),
      source_(std::move(source)),
      table_(series, formula) {}

// The order of this list is the order of the columns, and ColumnWidths runs over it too, so
// widths[c] belongs to fields[c].
std::vector<JumpField> SeriesReport::TableFields() const {
    // The report leaves out the device's clock (take-off and landing).
    std::vector<JumpField> fields;
    for (JumpField f : table_.Fields()) {
        if (f != JumpField::kTakeOff && f != JumpField::kLanding) fields.push_back(f);
    }
    return fields;
}

// Filled on the first call and returned as kept from then on, since the page count and the
// painting both ask for it. The widths therefore belong to the titles' language at that first
// call.
const std::vector<double>& SeriesReport::ColumnWidths() const {
    if (!widths_.empty()) return widths_;
    // Each column as wide as its widest text: title, unit or any jump's value.
    const QFont font = Font(8);
    for (JumpField f : TableFields()) {
        QStringList texts = {Title(f), Unit(f), QStringLiteral("-")};
        // All jumps are measured, not just one page's, so the columns keep their width from page
        // to page.
        for (uint32_t k = 1; k <= table_.Jumps(); ++k) {
            double v = 0;
            if (table_.Value(k, f, v)) texts << Fixed(v, JumpTable::Column(f).decimals);
        }
        widths_.push_back(ReportText::Widest(font, texts) + kCellPad);
    }
    return widths_;
}

double SeriesReport::BlockWidth() const {
    double block = 0;
    for (double w : ColumnWidths()) block += w;
    return block;
}

int SeriesReport::Blocks() const {
    const double block = BlockWidth();
    // A row of n blocks needs only n - 1 gaps, so one gap is added to the page's width before
    // dividing. A block of 160 gives 523 / 172, so 3 blocks, which take 504 of 511 points. A block
    // wider than the page still counts as one.
    return std::max(1, static_cast<int>((kWidth + kBlockGap) / (block + kBlockGap)));
}

// The first page ends its table at 694, above the statistics' lowest place, and fits 25 jumps a
// block; later pages run from 42 to 800 and fit 66. The 2 taken off are the title and unit rows.
int SeriesReport::RowsPerBlock(bool firstPage) const {
    const double top = firstPage ? kFirstTableTop : kMargin;
    const double bottom = firstPage ? kStatisticsTop - 12.0 : kFooterTop - 8.0;
    return std::max(1, static_cast<int>((bottom - top) / kRow) - 2);
}

// With 3 blocks the first page takes 75 jumps and each later one 198. The division rounds up: 273
// jumps make 2 pages, 274 make 3. The early return keeps jumps - first from wrapping below zero.
int SeriesReport::PageCount() const {
    const uint32_t jumps = series_.GetJumpCount();
    const uint32_t first = static_cast<uint32_t>(RowsPerBlock(true) * Blocks());
    if (jumps <= first) return 1;
    const uint32_t later = static_cast<uint32_t>(RowsPerBlock(false) * Blocks());
    return 1 + static_cast<int>((jumps - first + later - 1) / later);
}

void SeriesReport::Paint(QPainter& p, int index) const {
    // Points on the page whatever the device's resolution.
    ReportPage::Begin(p);
    const uint32_t firstRows = static_cast<uint32_t>(RowsPerBlock(true) * Blocks());
    const uint32_t laterRows = static_cast<uint32_t>(RowsPerBlock(false) * Blocks());
    const uint32_t jumps = series_.GetJumpCount();
    if (index == 0) {
        PaintHeader(p);
        PaintGraphs(p, kGraphsTop, kGraphHeight);
        // Without jumps the range is 1 to 0 and PaintJumps draws nothing.
        PaintJumps(p, kFirstTableTop, kStatisticsTop - 12.0, 1, std::min(jumps, firstRows));
        // A short series: the statistics right under its jumps.
        const uint32_t rowsUsed = std::min<uint32_t>(jumps, RowsPerBlock(true));
        // The first block is filled first and is the tallest, so its rows set the place. Ten jumps
        // put the statistics at 390 + 12 * 11 + 16 = 538, a full block at 703.
        const double statistics = std::min(kStatisticsTop, kFirstTableTop + (2 + rowsUsed) * kRow + 16.0);
        PaintStatistics(p, statistics);
        // A long timed test's fatigue: its parts' power under the statistics.
        if (const QString parts = JumpTypeText::BoscoParts(BoscoPower::Summary(series_)); !parts.isEmpty()) {
            ReportText::Fitted(p, QRectF(kMargin, statistics + kStatisticsRows * kRow + 1, kWidth, 12),
                               Qt::AlignLeft | Qt::AlignVCenter, parts, 8);
        }
    } else {
        // With 75 jumps on the first page, page 1 starts at jump 76.
        const uint32_t first = firstRows + static_cast<uint32_t>(index - 1) * laterRows + 1;
        PaintJumps(p, kMargin, kFooterTop - 8.0, first, std::min(jumps, first + laterRows - 1));
    }
    PaintFooter(p, index);
    p.restore();
}

// Three lines, each fitted to the width on its own, so a long name shrinks the second line and
// leaves the others alone.
void SeriesReport::PaintHeader(QPainter& p) const {
    p.setPen(Qt::black);
    ReportText::Fitted(p, QRectF(kMargin, kMargin - 6, kWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                       Report(QT_TRANSLATE_NOOP("Report", "跳躍測定レポート")), 16, true);
    const QString name =
        QString::fromStdString(PersonName::Shown(series_.subjectName, series_.personName));
    const QString subject = View("番号：") + QString::number(series_.subjectNumber) + "  " + name +
                            "  (" + Fixed(series_.subjectWeightKg, 2) + " kg)    " +
                            View("試技番号：") + QString::number(series_.trialNumber);
    ReportText::Fitted(p, QRectF(kMargin, kMargin + 18, kWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       subject, 11);
    const int jumps = static_cast<int>(series_.GetJumpCount());
    QString line = Report(QT_TRANSLATE_NOOP("Report", "計測開始 %1")).arg(Started(series_.startTime)) +
                   "    " + QCoreApplication::translate("Report", "%n 回", nullptr, jumps);
    const JumpType type = JumpTypes::Of(series_);
    // kRj has a text of its own, kCmj is left unnamed and the other types are described by
    // JumpTypeText.
    if (type == JumpType::kRj) {
        line += "    " + Report(QT_TRANSLATE_NOOP("Report", "連続跳躍 (リバウンド ジャンプ)"));
    } else if (type != JumpType::kCmj) {
        line += "    " + JumpTypeText::Described(series_);
    }
    if (const QString bosco = JumpTypeText::Bosco(BoscoPower::Summary(series_)); !bosco.isEmpty()) {
        line += "    " + bosco;
    }
    if (formula_ != PowerFormula::kNone) {
        line += "    " + Report(QT_TRANSLATE_NOOP("Report", "パワー: %1"))
                             .arg(QCoreApplication::translate("PowerFormula",
                                                              PowerFormulas::Title(formula_)));
    }
    ReportText::Fitted(p, QRectF(kMargin, kMargin + 36, kWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                       line, 9);
}

void SeriesReport::PaintGraphs(QPainter& p, double top, double height) const {
    const uint32_t n = series_.GetJumpCount();
    ReportGraph graphs[3];
    graphs[0].title = View("滞空時間");
    graphs[1].title = View("跳躍高");
    for (int k = 0; k < 3; ++k) {
        graphs[k].colorIndex = k + 1;
        // The values start out empty. A jump for which the table has no flight, height or RJ value
        // stays so, and the line breaks there.
        graphs[k].values.resize(n);
    }
    const bool rebound = series_.rebound;
    const bool powered = std::find(table_.Fields().begin(), table_.Fields().end(),
                                   JumpField::kPower) != table_.Fields().end();
    graphs[2].title = rebound ? View("RJ指数") : View("パワー") + (powered ? " (W)" : "");
    for (uint32_t k = 1; k <= n; ++k) {
        double v = 0;
        if (table_.Value(k, JumpField::kFlight, v)) graphs[0].values[k - 1] = v;
        if (table_.Value(k, JumpField::kHeight, v)) graphs[1].values[k - 1] = v;
        if (rebound) {
            if (table_.Value(k, JumpField::kRj, v)) graphs[2].values[k - 1] = v;
        } else {
            // Without a formula the station draws its power graph at 0.
            graphs[2].values[k - 1] = powered && table_.Value(k, JumpField::kPower, v) ? v : 0.0;
        }
    }
    const ReboundStatistics& st = statistics_.rebound;
    // Fixed gives a negative slope its sign; a rising or level one gets a plus, so 0.012 prints as
    // +0.012. The ends of the line are the fitted values at the first and last jump.
    if (rebound && st.hasSlope) {
        QString slope = Fixed(st.rjSlopePerJump, 3);
        if (st.rjSlopePerJump >= 0) slope = "+" + slope;
        graphs[2].fit = ReportGraph::Fit{st.firstJump, st.lastJump, st.FittedRj(st.firstJump),
                                         st.FittedRj(st.lastJump), View("傾き %1 /回").arg(slope)};
    }
    graphs[2].axisLabels = true;
    if (powered && !rebound) graphs[2].decimals = JumpTable::Column(JumpField::kPower).decimals;
    const QFont font = Font(8);
    for (int k = 0; k < 3; ++k) {
        // Graphs stand 92 apart. The upper two are 86 high, which leaves a gap of 6; the lowest is
        // 102 high for its axis labels and ends at 386, just above the table at 390.
        const double h = k == 2 ? height + 10.0 : height - 6.0;
        graphs[k].Paint(p, QRectF(kMargin, top + k * height, kWidth, h), font);
    }
}

// Fills the blocks from the left, each from top to bottom. k runs on from one block to the next,
// and no block is started once it has passed last.
void SeriesReport::PaintJumps(QPainter& p, double top, double bottom, uint32_t first,
                              uint32_t last) const {
    if (first > last) return;
    const std::vector<JumpField> fields = TableFields();
    const std::vector<double>& widths = ColumnWidths();
    // Must come out as RowsPerBlock does for the same page: (694 - 390) / 11 is 27, less 2 gives
    // 25. Otherwise jumps would be lost between pages or the blocks would fill unevenly.
    const int rows = static_cast<int>((bottom - top) / kRow) - 2;
    const double block = BlockWidth();
    p.setFont(Font(8));
    const QPen grid(QColor(160, 160, 160), 0.4);
    uint32_t k = first;
    for (int b = 0; b < Blocks() && k <= last; ++b) {
        const double left = kMargin + b * (block + kBlockGap);
        double x = left;
        for (size_t c = 0; c < fields.size(); ++c) {
            const double w = widths[c];
            p.setPen(Qt::black);
            p.drawText(QRectF(x, top, w, kRow), Qt::AlignCenter, Title(fields[c]));
            p.drawText(QRectF(x, top + kRow, w, kRow), Qt::AlignCenter, Unit(fields[c]));
            x += w;
        }
        p.setPen(grid);
        p.drawLine(QPointF(left, top + 2 * kRow), QPointF(left + block, top + 2 * kRow));
        int row = 0;
        for (; row < rows && k <= last; ++row, ++k) {
            const double y = top + (2 + row) * kRow;
            x = left;
            p.setPen(Qt::black);
            for (size_t c = 0; c < fields.size(); ++c) {
                const double w = widths[c];
                double v = 0;
                const QString text = table_.Value(k, fields[c], v)
                                         ? Fixed(v, JumpTable::Column(fields[c]).decimals)
                                         : QStringLiteral("-");
                p.drawText(QRectF(x, y, w - kCellPad / 2, kRow), Qt::AlignRight | Qt::AlignVCenter,
                           text);
                x += w;
            }
        }
        p.setPen(grid);
        // row counts the jumps this block really drew, so the frame of a short last block closes
        // right under them.
        p.drawRect(QRectF(left, top, block, (2 + row) * kRow));
    }
}

// Draws a grid of eight rows: title, unit and six values per column. kStatisticsRows reserves the
// height for the same eight, so the two go together.
void SeriesReport::PaintStatistics(QPainter& p, double top) const {
    const std::vector<SeriesStatistics::Column> columns =
        statistics_.Columns(formula_ != PowerFormula::kNone, series_.rebound);
    // Measured: the row titles' column and each value column as wide as
    // its widest text, the values with the jump table's decimals.
    const QFont font = Font(8);
    QStringList titles;
    for (int r = 0; r < MainViewDisplay::kStatisticsRows; ++r)
        titles << View(MainViewDisplay::StatisticsRowTitle(r));
    const double label = ReportText::Widest(font, titles) + 2 * kCellPad;
    std::vector<QStringList> cells(columns.size());
    std::vector<double> widths;
    for (size_t c = 0; c < columns.size(); ++c) {
        const int decimals = JumpTable::Column(columns[c].field).decimals;
        // The first two rows are the title and the unit, so value row 0 is asked for as row 2.
        for (int r = 0; r < 6; ++r) {
            cells[c] << QString::fromStdString(MainViewDisplay::StatisticsText(
                *columns[c].values, r + 2, columns[c].scale, decimals));
        }
        // The title and unit are added to a copy, so cells keeps just the six values. 60 is the
        // least width, whatever the texts.
        widths.push_back(std::max(
            60.0, ReportText::Widest(font, QStringList(cells[c]) << Title(columns[c].field)
                                                                 << Unit(columns[c].field)) +
                      kCellPad));
    }
    double width = label;
    for (double w : widths) width += w;
    p.setFont(font);
    p.setPen(QPen(QColor(160, 160, 160), 0.4));
    for (int r = 0; r <= 8; ++r)
        p.drawLine(QPointF(kMargin, top + r * kRow), QPointF(kMargin + width, top + r * kRow));
    p.drawLine(QPointF(kMargin, top), QPointF(kMargin, top + 8 * kRow));
    double x = kMargin + label;
    // One line more than there are columns: the last closes the right side, and the test keeps
    // widths[c] in range.
    for (size_t c = 0; c <= columns.size(); ++c) {
        p.drawLine(QPointF(x, top), QPointF(x, top + 8 * kRow));
        if (c < widths.size()) x += widths[c];
    }
    p.setPen(Qt::black);
    for (int r = 0; r < MainViewDisplay::kStatisticsRows; ++r) {
        p.drawText(QRectF(kMargin, top + r * kRow, label, kRow), Qt::AlignCenter, titles[r]);
    }
    x = kMargin + label;
    for (size_t c = 0; c < columns.size(); ++c) {
        const double w = widths[c];
        p.drawText(QRectF(x, top, w, kRow), Qt::AlignCenter, Title(columns[c].field));
        p.drawText(QRectF(x, top + kRow, w, kRow), Qt::AlignCenter, Unit(columns[c].field));
        for (int r = 0; r < 6; ++r) {
            p.drawText(QRectF(x, top + (2 + r) * kRow, w - kCellPad / 2, kRow),
                       Qt::AlignRight | Qt::AlignVCenter, cells[c][r]);
        }
        x += w;
    }
}

void SeriesReport::PaintFooter(QPainter& p, int index) const {
    ReportPage::Footer(p, index, PageCount(), source_);
}

}  // namespace brumo
