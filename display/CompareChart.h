// SPDX-License-Identifier: GPL-3.0-or-later
// Two series side by side: the height of every jump of each, in two colours
// on one chart against the jump number, with a legend. Qt Gui only.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace brumo {

struct ComparedSeries {
    QString name;
    std::vector<double> heightsCm;  // jump 1 first
};

class CompareChart {
public:
    static void Paint(QPainter& p, const QRectF& area, const QPalette& palette,
                      const std::array<ComparedSeries, 2>& series);
};

}  // namespace brumo
