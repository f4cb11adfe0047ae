// SPDX-License-Identifier: GPL-3.0-or-later
// A drop-jump profile: the best reactive strength index (above) and the
// best height (below) from each box height of one day, against the box
// height, the box with the highest RSI marked in both and named in the
// title. Qt Gui only: the window, the history and the reports draw the same.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <vector>

#include "core/DropJumps.h"

namespace brumo {

class DropProfileChart {
public:
    // `steps` lowest box first; `title` heads the chart (a day, an athlete).
    static void Paint(QPainter& p, const QRectF& area, const QPalette& palette,
                      const QString& title, const std::vector<DropStep>& steps);
    // "最適な台の高さ 40 cm (RSI 1.85)", or empty without a step.
    static QString BestText(const std::vector<DropStep>& steps);
};

}  // namespace brumo
