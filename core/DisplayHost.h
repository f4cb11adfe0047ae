// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing side of the measurement controller's surroundings: blank the
// shown values (and the plots), lay out and replot every stored jump, plot
// stored jump n, show what was drawn. The main view's display implements it; the command-line
// front end draws nothing.
#pragma once

#include <cstdint>

namespace brumo {

class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    virtual void ClearDisplay(bool clearPlots) = 0;
    virtual void RebuildDisplay(bool erase) = 0;
    virtual void PlotJump(uint32_t n) = 0;
    // Shows what was drawn since the last look.
    virtual void Repaint() {}
};

}  // namespace brumo
