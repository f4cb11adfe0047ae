// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CBrumoTimerQvView.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

namespace brumo {

CBrumoTimerQvView::CBrumoTimerQvView(MainViewDisplay& display, QWidget* parent)
    : QWidget(parent), display_(display) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CBrumoTimerQvView::paintEvent(QPaintEvent* event) {
    // Only a copy of the composed picture, of the part asked for; its pixels
    // are the layout's pixels (device-pixel ratio 1: a high-density screen
    // scales it).
    QPainter p(this);
    const QRegion& area = event->region();
    const QImage& picture = display_.Paint(area);
    if (picture.isNull()) {
        for (const QRect& r : area) p.fillRect(r, Qt::white);
        return;
    }
    const QRect pictureRect(QPoint(0, 0), picture.size());
    for (const QRect& r : area& pictureRect) p.drawImage(r, picture, r);
    // Beyond a picture of an earlier size (a resize waiting for the jump in
    // progress): white, never what the window had there before.
    for (const QRect& r : area - pictureRect) p.fillRect(r, Qt::white);
    p.end();
    if (painted) painted();
}

void CBrumoTimerQvView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayoutPending_ = true;
    RelayoutIfPending();
}

void CBrumoTimerQvView::RelayoutIfPending() {
    if (!relayoutPending_ || (mayRelayout && !mayRelayout())) return;
    relayoutPending_ = false;
    display_.Resize(size());
    update();
}

void CBrumoTimerQvView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F12:
            if (onNext) onNext();
            return;
        case Qt::Key_Space:
        case Qt::Key_F1:
            if (onRedo) onRedo();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace brumo
