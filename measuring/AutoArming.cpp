// SPDX-License-Identifier: GPL-3.0-or-later
#include "measuring/AutoArming.h"

#include <algorithm>

namespace brumo {

void AutoArming::Configure(bool on, int delayMs) {
    on_ = on;
    delayMs_ = std::clamp(delayMs, 0, kMaxDelayMs);
}

bool AutoArming::Due(const MeasurementController& controller, const StationDocument& doc) {
    if (!on_) return false;
    if (controller.TimedOut() || controller.StartRefused() || controller.LinkLost() ||
        !controller.LinkOpen()) {
        stopped_ = true;
    }
    // A series under way (not finished, not a loaded file): after a landing
    // the controller waits prepared for the next arming.
    const uint32_t jumps = doc.Series().GetJumpCount();
    return !stopped_ && controller.State() == ControllerState::kPrepared &&
           doc.Phase().ResultSaved() && jumps >= 1 && jumps < doc.Settings().jumpsPerSet &&
           controller.IsCommandEnabled(Command::kNext);
}

bool AutoArming::Arm(MeasurementController& controller, const StationDocument& doc) {
    if (!Due(controller, doc)) return false;
    controller.OnNext();
    return controller.State() == ControllerState::kStarted;
}

}  // namespace brumo
