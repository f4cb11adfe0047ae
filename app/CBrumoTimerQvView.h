// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's window side: shows the picture MainViewDisplay composed,
// hands it the client size on resize, and turns Enter/F12 and Space/F1 into
// the next-measurement and redo commands. Lives on the UI thread.
#pragma once

#include <QWidget>
#include <functional>

#include "display/MainViewDisplay.h"

namespace brumo {

class CBrumoTimerQvView final : public QWidget {
public:
    CBrumoTimerQvView(MainViewDisplay& display, QWidget* parent = nullptr);

    // Set by the frame: the commands and whether a resize may re-lay out
    // (not while a jump is armed or being captured).
    std::function<void()> onNext;
    std::function<void()> onRedo;
    std::function<bool()> mayRelayout;
    // Called when a paint has finished (benchmarks time the picture by it).
    std::function<void()> painted;
    // Lays out at the current size when a resize had to wait for the state
    // to allow it; the frame calls it whenever the state may have changed.
    void RelayoutIfPending();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MainViewDisplay& display_;
    bool relayoutPending_ = false;
};

}  // namespace brumo
