// SPDX-License-Identifier: GPL-3.0-or-later
// Two series side by side (the history window's compare): the height of
// every jump of both on one chart in two colours, and their statistics in a
// table with the difference of the second from the first, in cm and in %.
// Non-modal; deletes itself when closed. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <array>

#include "core/ResultSet.h"
#include "display/CompareChart.h"

class QTableWidget;

namespace brumo {

class SeriesComparison final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(SeriesComparison)

public:
    static constexpr const char* kName = "seriesComparison";
    static constexpr const char* kTableName = "comparisonTable";

    struct Side {
        QString label;  // date and trial, as the series list shows them
        ResultSet series;
    };
    SeriesComparison(const std::array<Side, 2>& sides, QWidget* parent);

private:
    std::array<ComparedSeries, 2> compared_;
};

}  // namespace brumo
