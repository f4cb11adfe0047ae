// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowFit.h"

#include <algorithm>

namespace brumo {

namespace {

// Frame settles the size first, then uses Clamped to shift each axis into the work area. Both ends
// are inclusive, as QRect's right() and bottom() are: in 0..1919 a width of 1024 starts at 896 at
// the latest, and a length that does not fit starts at `low`.
int Clamped(int start, int length, int low, int high) {
    return std::clamp(start, low, std::max(low, high - length + 1));
}

}  // namespace

QRect WindowFit::Frame(const QRect& available, const QMargins& decorations, const QRect& inside,
                       bool first) {
    const QSize around(decorations.left() + decorations.right(),
                       decorations.top() + decorations.bottom());
    const QSize wanted = first ? kFirstFrame : inside.size() + around;
    // The decorations win over the work area, so the inside never gets a negative size.
    const QSize size = wanted.boundedTo(available.size()).expandedTo(around);
    QRect frame(inside.topLeft() - QPoint(decorations.left(), decorations.top()), size);
    frame.moveLeft(Clamped(frame.left(), frame.width(), available.left(), available.right()));
    frame.moveTop(Clamped(frame.top(), frame.height(), available.top(), available.bottom()));
    return frame;
}

}  // namespace brumo
