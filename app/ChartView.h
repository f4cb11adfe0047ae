// SPDX-License-Identifier: GPL-3.0-or-later
// A widget that shows a chart drawn by the display layer: `paint` draws it
// into the widget's rectangle with the widget's palette (so the looks and
// the dark one apply); `hover`, when set, is told where the pointer is and
// answers whether the picture changed. Found by its object name (no meta
// object of its own). Lives on the UI thread.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QWidget>
#include <functional>

namespace brumo {

class ChartView final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&, const QPalette&)>;
    using Hover = std::function<bool(const QRectF&, const QPointF*)>;  // null: the pointer left

    explicit ChartView(Paint paint, QWidget* parent = nullptr);
    void SetHover(Hover hover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Paint paint_;
    Hover hover_;
};

}  // namespace brumo
