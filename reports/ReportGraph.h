// SPDX-License-Identifier: GPL-3.0-or-later
// One of the main view's line graphs drawn as vectors for a printed page:
// the same frame and grid colours, the same line colour per graph, the
// range's ends on the left, the title above, one value per jump along an
// axis of the series' jumps (the first value of a run joins in from the
// jump before, as the station draws it). A jump may have no value (the
// RJ index of the first rebound): the line breaks there.
// Units are the painter's (points on a report page).
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace brumo {

class ReportGraph {
public:
    QString title;
    int colorIndex = 1;                         // the station's graph colour table, 1..8
    std::vector<std::optional<double>> values;  // one per jump
    // A fitted straight line (the fatigue line): value at the first and
    // the last jump it covers, with its label.
    struct Fit {
        unsigned firstJump = 0, lastJump = 0;
        double first = 0, last = 0;
        QString label;
    };
    std::optional<Fit> fit;
    // "0" and "N (回)" under the graph (the lowest graph of the page).
    bool axisLabels = false;
    int decimals = 3;  // of the range's ends on the left

    void Paint(QPainter& p, const QRectF& area, const QFont& font) const;
    // The range drawn: the values' extremes, widened by 1 either way when
    // they are one value (as the station's automatic range).
    bool Range(double& lower, double& upper) const;
};

}  // namespace brumo
