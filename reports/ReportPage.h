// SPDX-License-Identifier: GPL-3.0-or-later
// What every report page shares: painting in points on an A4 page whatever
// the device, the footer band (the station and version, the page number),
// and how many pages a table of rows takes.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QString>
#include <cstddef>

namespace brumo {

class ReportPage {
public:
    static constexpr double kWidth = 595.0, kHeight = 842.0;  // A4 in points
    static constexpr double kMargin = 42.0;
    static constexpr double kFooterTop = kHeight - kMargin + 8.0;

    // Saves `p` and scales it to points on its device (restore when done).
    static void Begin(QPainter& p);
    // The footer of page `index` (0-based) of `pages`, `middle` centred.
    static void Footer(QPainter& p, int index, int pages, const QString& middle = QString());
    // The table rows of height `row` from `top` to the footer, under one
    // title row (at least one).
    static size_t RowsFrom(double top, double row);
    // Paper is light: a chart drawn on it is black on white whatever the
    // window's look.
    static QPalette Paper();
    // Pages for `rows` rows, `first` on the first page and `later` on each next.
    static int Pages(size_t rows, size_t first, size_t later);
};

}  // namespace brumo
