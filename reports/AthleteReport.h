// SPDX-License-Identifier: GPL-3.0-or-later
// The report of one athlete over a span of dates, from the library: the
// athlete, the span, the trend chart (best and mean height with the spread,
// the least-squares trend) and the table of series, oldest first, going on
// to further pages as needed, then the jump tests' page when there are any. Light on paper whatever the window's look.
// Texts in the interface language (context "Report"). Units are points.
#pragma once

#include <QPainter>
#include <QString>
#include <vector>

#include "library/AthleteLibrary.h"
#include "reports/JumpTestsPage.h"

namespace brumo {

class AthleteReport {
public:
    // `rows` in any order; only those within [from, to] ("YYYY-MM-DD",
    // either may be empty for no bound) are reported.
    AthleteReport(AthleteRow athlete, std::vector<HistoryRow> rows, QString from, QString to);

    const std::vector<HistoryRow>& Rows() const { return rows_; }
    int PageCount() const;
    void Paint(QPainter& p, int index) const;

    // Whether a series started within [from, to] (dates inclusive).
    static bool InRange(const QString& startedAt, const QString& from, const QString& to);

private:
    void PaintTable(QPainter& p, double top, double bottom, size_t first, size_t last) const;
    size_t RowsOn(bool firstPage) const;

    int TablePages() const;

    AthleteRow athlete_;
    std::vector<HistoryRow> rows_;
    QString from_, to_;
    JumpTestsPage tests_;
};

}  // namespace brumo
