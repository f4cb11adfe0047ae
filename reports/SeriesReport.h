// SPDX-License-Identifier: GPL-3.0-or-later
// The report of one series, as a coach hands it on: the subject, the date
// and time, the trial, the main view's three graphs redrawn as vectors, the
// jump table (flight time and height, and power, contact time and RJ index
// when the series has them), the statistics table and the station's name
// and version in the footer. A4 portrait; a series too long for the first
// page continues its jump table on the next. Texts follow the interface
// language (contexts "Report", "JumpTable", "MainViewDisplay").
// Paints on any painter (a PDF writer, a printer, an image): units are
// points, scaled to the device's resolution here.
#pragma once

#include <QPainter>
#include <QString>
#include <vector>

#include "core/JumpTable.h"
#include "core/PowerFormula.h"
#include "core/ResultSet.h"
#include "core/SeriesStatistics.h"

namespace brumo {

class SeriesReport {
public:
    // `series` and `statistics` are read while painting; `source` names the
    // file in the footer (may be empty).
    SeriesReport(const ResultSet& series, const SeriesStatistics& statistics, PowerFormula formula,
                 QString source);

    int PageCount() const;
    // Page `index` (0-based) on `p`, whose device is one A4 page.
    void Paint(QPainter& p, int index) const;

private:
    // Jumps on the first page and on each later page, and the blocks of
    // rows side by side.
    int RowsPerBlock(bool firstPage) const;
    int Blocks() const;
    // The jump table's columns, each as wide as its widest text (measured
    // once, with the page's font), and their sum.
    const std::vector<double>& ColumnWidths() const;
    double BlockWidth() const;
    void PaintHeader(QPainter& p) const;
    void PaintGraphs(QPainter& p, double top, double height) const;
    void PaintJumps(QPainter& p, double top, double bottom, uint32_t first, uint32_t last) const;
    void PaintStatistics(QPainter& p, double top) const;
    void PaintFooter(QPainter& p, int index) const;
    std::vector<JumpField> TableFields() const;

    const ResultSet& series_;
    const SeriesStatistics& statistics_;
    PowerFormula formula_;
    QString source_;
    JumpTable table_;
    mutable std::vector<double> widths_;
};

}  // namespace brumo
