// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChartView.h"

#include <QMouseEvent>

namespace brumo {

ChartView::ChartView(Paint paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {
    setMinimumSize(320, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::SetHover(Hover hover) {
    hover_ = std::move(hover);
    // Without tracking, Qt sends move events only while a button is held; an empty Hover turns it
    // off again.
    setMouseTracking(static_cast<bool>(hover_));
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_(p, QRectF(rect()), palette());
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // `at` is a local, so the pointer is good only during the call and the callback must not keep
    // it.
    if (hover_ && hover_(QRectF(rect()), &at)) update();
}

void ChartView::leaveEvent(QEvent*) {
    if (hover_ && hover_(QRectF(rect()), nullptr)) update();
}

}  // namespace brumo
