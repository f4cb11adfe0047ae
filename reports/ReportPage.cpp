// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPage.h"

#include <QPaintDevice>

#include "reports/ReportText.h"
#include "reports/StationFooter.h"

namespace brumo {

// Holds the page geometry the reports share: Begin sets a painter to A4 points, Footer closes the
// page, and RowsFrom and Pages do the table arithmetic. Begin saves the painter without restoring
// it, so its caller owes one restore after the footer. Paper sets the listed roles for light
// paper; the others stay at the default palette.
QPalette ReportPage::Paper() {
    QPalette p;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        p.setColor(role, Qt::white);
    }
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        p.setColor(role, Qt::black);
    }
    p.setColor(QPalette::Mid, QColor(160, 160, 160));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    return p;
}

void ReportPage::Begin(QPainter& p) {
    p.save();
    const QPaintDevice* device = p.device();
    // At 300 dots per inch one point becomes about 4.17 device units.
    p.scale(device->width() / kWidth, device->height() / kHeight);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

void ReportPage::Footer(QPainter& p, int index, int pages, const QString& middle) {
    p.setFont(ReportText::Font(7));
    p.setPen(QColor(90, 90, 90));
    const QRectF band(kMargin, kFooterTop, kWidth - 2 * kMargin, 10);
    p.drawLine(QPointF(kMargin, kFooterTop - 2), QPointF(kWidth - kMargin, kFooterTop - 2));
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, StationFooter::Text());
    if (!middle.isEmpty()) p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, middle);
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1 / %2").arg(index + 1).arg(pages));
}

size_t ReportPage::RowsFrom(double top, double row) {
    // From 356 with rows of 11, 444 points hold 40 rows, less one for the titles.
    const int rows = static_cast<int>((kFooterTop - 8.0 - top) / row) - 1;
    return static_cast<size_t>(rows < 1 ? 1 : rows);
}

// Rounds up: with 39 and 67, 107 rows leave 68 for later pages and take two of them. A later of 0
// would divide by zero.
int ReportPage::Pages(size_t rows, size_t first, size_t later) {
    if (rows <= first || later == 0) return 1;
    return 1 + static_cast<int>((rows - first + later - 1) / later);
}

}  // namespace brumo
