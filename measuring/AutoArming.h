// SPDX-License-Identifier: GPL-3.0-or-later
// When the station arms the next jump by itself (off by default: the
// operator arms every jump): a set time after each landing, 0 to 10 s, until
// the series is complete, which then waits for the operator as always. A
// device time-out, a start the device refused or a lost link stops it until
// the operator arms again. The one rule the window asks; the timing (a
// countdown) is the front end's.
#pragma once

#include "measuring/MeasurementController.h"

namespace brumo {

class AutoArming {
public:
    static constexpr int kMaxDelayMs = 10000;

    // `delayMs` is held to 0..kMaxDelayMs.
    void Configure(bool on, int delayMs);
    bool On() const { return on_; }
    int DelayMs() const { return delayMs_; }
    bool Stopped() const { return stopped_; }

    // The operator armed a jump: automatic arming goes on from here.
    void OperatorArmed() { stopped_ = false; }
    // Whether the next jump is to be armed (after the delay) now that the
    // controller is as it is; notes a time-out, refusal or lost link.
    bool Due(const MeasurementController& controller, const StationDocument& doc);
    // At the end of the delay: arms when still due; true when it did.
    bool Arm(MeasurementController& controller, const StationDocument& doc);

private:
    bool on_ = false;
    int delayMs_ = 0;
    bool stopped_ = false;
};

}  // namespace brumo
