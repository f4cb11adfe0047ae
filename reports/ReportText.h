// SPDX-License-Identifier: GPL-3.0-or-later
// Text on a report page: the station's face at a size in points, numbers
// with the station's decimals, and lines measured before they are drawn so
// no header or cell is cut, whatever the language or the value's width.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace brumo {

class ReportText {
public:
    // The station's Japanese face (it holds Latin letters too, and a PDF
    // embeds it, so names print as they were written); `points` as pixels
    // of a painter whose units are points.
    static QFont Font(int points, bool bold = false);
    static QString Fixed(double value, int decimals);
    // The width `texts` need at `font`, the widest of them.
    static double Widest(const QFont& font, const QStringList& texts);
    // `text` on one line in `area`: smaller (down to 6 points) where it is
    // too wide at `points`, then elided at its end as a last resort.
    static void Fitted(QPainter& p, const QRectF& area, int flags, const QString& text, int points,
                       bool bold = false);
};

}  // namespace brumo
