// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportText.h"

#include <QFontMetricsF>
#include <algorithm>

#include "display/FontFaces.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"

namespace brumo {

// Gives the reports one font and measures text with it before drawing. Fitted builds on Font and
// Widest and leaves the font it chose on the painter, so callers set their own before drawing
// further text.
QFont ReportText::Font(int points, bool bold) {
    // Looked up once, on the first call.
    static const QString family = FontFaces::Family(Cp932::Bytes("ＭＳ Ｐゴシック"));
    QFont f(family);
    f.setPixelSize(points);  // the painter's units are points
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QString ReportText::Fixed(double value, int decimals) {
    return QString::fromStdString(NumberText::Fixed(value, decimals));
}

double ReportText::Widest(const QFont& font, const QStringList& texts) {
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& t : texts) widest = std::max(widest, fm.horizontalAdvance(t));
    return widest;
}

void ReportText::Fitted(QPainter& p, const QRectF& area, int flags, const QString& text, int points,
                        bool bold) {
    QFont font = Font(points, bold);
    // From 9 points it tries 9, 8 and 7, then takes 6 unmeasured and leaves the rest to the
    // eliding.
    for (int size = points; size > 6 && Widest(font, {text}) > area.width(); --size) {
        font = Font(size - 1, bold);
    }
    p.setFont(font);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width());
    p.drawText(area, flags, shown);
}

}  // namespace brumo
