// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace brumo {

// Where the main window goes: its whole frame, the window manager's title
// bar and borders included, inside the screen's work area, so the status bar
// (what the station says: waiting, saved, arming) is never off the screen.
// The decorations are known only once the window manager has framed the
// window; until then they are zero and the fit is redone when they arrive.
class WindowFit {
public:
    // A first start's whole frame, where the work area has room.
    static constexpr QSize kFirstFrame{1024, 768};

    // The frame's new geometry (title bar included) for a window whose inside
    // is `inside` now. `first`: no saved geometry, so the frame is sized to
    // kFirstFrame; otherwise the inside keeps its size where it fits.
    static QRect Frame(const QRect& available, const QMargins& decorations, const QRect& inside,
                       bool first);
};

}  // namespace brumo
