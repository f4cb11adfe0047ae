// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SeriesComparison.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ChartView.h"
#include "core/SeriesStatistics.h"

namespace brumo {

// Sets two series side by side, as a chart of their heights above a table of their figures. The
// constructor does all the work: it first reduces each side to a jump count, heights in
// centimetres and height statistics, then builds both views from these. Differences run from the
// first side to the second, so a plus means the second is larger. The chart's data stays in a
// member because painting happens after the constructor has returned.
SeriesComparison::SeriesComparison(const std::array<Side, 2>& sides, QWidget* parent)
    : QDialog(parent) {
    // Closing deletes the dialog, so it has to be made with new, and a plain pointer to it is
    // stale afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromLatin1(kName));
    setWindowTitle(tr("計測結果の比較"));
    std::array<JumpStatistics, 2> height;
    std::array<uint32_t, 2> jumps{};
    for (size_t i = 0; i < 2; ++i) {
        const ResultSet& s = sides[i].series;
        compared_[i].name = sides[i].label;
        jumps[i] = s.GetJumpCount();
        // Jumps are numbered from 1, so the last one is the count itself.
        for (uint32_t k = 1; k <= jumps[i]; ++k) {
            JumpValues v;
            // A jump without values is left out of the chart but still counted in the table.
            // Metres become centimetres: 0.35 is drawn as 35.
            if (s.GetJumpValues(k, v)) compared_[i].heightsCm.push_back(v.heightMetres * 100.0);
        }
        SeriesStatistics statistics;
        int32_t code = 0;
        // The count is tested first, so Compute is never called on an empty series. That case and
        // a failed computation both leave default statistics. No power formula is needed, as only
        // the heights are used.
        height[i] =
            jumps[i] != 0 && SeriesStatistics::Compute(s, PowerFormula::kNone, statistics, code)
                ? statistics.height
                : JumpStatistics{};
    }
    // The chart runs this at every paint, so it may use `compared_` but none of the constructor's
    // locals.
    auto* chart = new ChartView(
        [this](QPainter& p, const QRectF& area, const QPalette& palette) {
            CompareChart::Paint(p, area, palette, compared_);
        },
        this);
    // The numbers with the main view's decimals (heights in cm to 0.001).
    struct Row {
        QString name;
        double a, b;
        int decimals;
    };
    // The statistics are in metres and are scaled here; the jump count is a whole number and gets
    // no decimals.
    const Row rows[] = {
        {tr("跳躍数"), static_cast<double>(jumps[0]), static_cast<double>(jumps[1]), 0},
        {tr("平均 (cm)"), height[0].mean * 100.0, height[1].mean * 100.0, 3},
        {tr("標準偏差 (cm)"), height[0].standardDeviation * 100.0,
         height[1].standardDeviation * 100.0, 3},
        {tr("最大値 (cm)"), height[0].maximum * 100.0, height[1].maximum * 100.0, 3},
        {tr("最小値 (cm)"), height[0].minimum * 100.0, height[1].minimum * 100.0, 3},
    };
    auto* table = new QTableWidget(static_cast<int>(std::size(rows)), 4, this);
    table->setObjectName(QString::fromLatin1(kTableName));
    // The labels a part a line (athlete, date, trial): the columns stay
    // narrow enough to read.
    auto lines = [](QString label) {
        // "A — B (2)" becomes three lines: "A", "B" and "(2)". The label is taken by value, so the
        // caller's text stays as it is.
        return label.replace(QStringLiteral(" — "), QStringLiteral("\n"))
            .replace(QStringLiteral(" ("), QStringLiteral("\n("));
    };
    table->setHorizontalHeaderLabels(
        {lines(sides[0].label), lines(sides[1].label), tr("差 (cm)"), tr("差 (%)")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QLocale locale;
    int r = 0;
    for (const Row& row : rows) {
        table->setVerticalHeaderItem(r, new QTableWidgetItem(row.name));
        // With 40 and 42 the cells read +2.000 and +5.0 in a locale with a decimal point. The plus
        // is added by hand because toString writes only a minus; equal values get no sign. A first
        // value of 0 has no percentage, so a dash avoids the division.
        const double diff = row.b - row.a;
        const QString sign = diff > 0 ? QStringLiteral("+") : QString();
        const QString cells[4] = {
            locale.toString(row.a, 'f', row.decimals), locale.toString(row.b, 'f', row.decimals),
            sign + locale.toString(diff, 'f', row.decimals),
            row.a != 0.0 ? sign + locale.toString(diff / row.a * 100.0, 'f', 1)
                         : QStringLiteral("—")};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table->setItem(r, c, item);
        }
        ++r;
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar is off, so the height must hold every row, the header and both frame edges,
    // or the last rows would be out of sight. It is measured after the labels are set, since their
    // line breaks make the header taller.
    table->setFixedHeight(table->verticalHeader()->length() +
                          table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth());
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the chart the height gained when the window grows; the table keeps
    // its own.
    layout->addWidget(chart, 1);
    layout->addWidget(table);
    resize(760, 560);
}

}  // namespace brumo
