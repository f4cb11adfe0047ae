// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationLooks.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

namespace brumo {

Look ApplicationLooks::FromProfile(int value) {
    const bool known = value >= static_cast<int>(kFirst) && value <= static_cast<int>(kLast);
    return known ? static_cast<Look>(value) : Look::kFusion;
}

void ApplicationLooks::Apply(Look look) {
    // Every look is Fusion with a palette of its own, each legible: dark
    // text on light colours, or (dark) light text on dark ones.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = QApplication::style()->standardPalette();
    auto tint = [&](QColor window, QColor button, QColor highlight) {
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Button, button);
        palette.setColor(QPalette::Highlight, highlight);
    };
    switch (look) {
        case Look::kLightGrey:
            tint(QColor(245, 245, 245), QColor(235, 235, 235), QColor(49, 106, 197));
            break;
        case Look::kBeige:
            tint(QColor(236, 233, 216), QColor(226, 222, 200), QColor(75, 75, 111));
            break;
        case Look::kBlue:
            tint(QColor(213, 228, 242), QColor(196, 215, 236), QColor(51, 153, 255));
            break;
        case Look::kDark:
            tint(QColor(53, 53, 53), QColor(66, 66, 66), QColor(42, 130, 218));
            for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
                palette.setColor(role, QColor(235, 235, 235));
                // Disabled stays visibly disabled: dimmed text on a flatter field.
                palette.setColor(QPalette::Disabled, role, QColor(125, 125, 125));
            }
            palette.setColor(QPalette::Base, QColor(35, 35, 35));
            palette.setColor(QPalette::Disabled, QPalette::Base, QColor(53, 53, 53));
            break;
        case Look::kSilver:
            tint(QColor(230, 233, 238), QColor(216, 220, 226), QColor(90, 110, 140));
            break;
        case Look::kAqua:
            tint(QColor(215, 238, 243), QColor(196, 228, 236), QColor(0, 150, 170));
            break;
        default:
            break;  // kFusion210, kFusion212, kFusion: Fusion's own
    }
    QApplication::setPalette(palette);
}

// The toolbar's three images, drawn here: conditions (sliders), save (a
// disk), version (an "i" in a circle); 16 x 16. The strokes take the look's
// text colour (`ink`), so they stay visible on a dark toolbar.
QIcon ApplicationLooks::ToolIcon(Command command, const QColor& ink) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (command == Command::kConditions) {
        p.setPen(QPen(ink, 1.5));
        for (int i = 0; i < 3; ++i) p.drawLine(2, 4 + i * 4, 14, 4 + i * 4);
        p.setBrush(QColor(0, 120, 215));
        p.setPen(Qt::NoPen);
        const int knobs[3] = {5, 11, 7};
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(knobs[i], 4 + i * 4), 2.2, 2.2);
    } else if (command == Command::kSave) {
        p.setBrush(QColor(0, 90, 170));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.setBrush(QColor(200, 220, 240));
        p.drawRect(QRectF(4, 9.5, 8, 4));
    } else if (command == Command::kHistory) {
        // A rising line over an axis: the trend of an athlete's series.
        p.setPen(QPen(ink, 1.2));
        p.drawLine(QPointF(2, 1.5), QPointF(2, 14));
        p.drawLine(QPointF(2, 14), QPointF(14.5, 14));
        p.setPen(QPen(QColor(0, 120, 215), 1.8));
        p.drawPolyline(
            QPolygonF({QPointF(3.5, 11), QPointF(7, 8), QPointF(9.5, 9.5), QPointF(14, 3.5)}));
    } else {
        p.setBrush(QColor(0, 120, 215));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
        p.drawPoint(QPointF(8, 4.5));
    }
    return QIcon(pixmap);
}

}  // namespace brumo
