// SPDX-License-Identifier: GPL-3.0-or-later
// The window's clock of a timed rebound test: from the first take-off it
// sees, the time left for the state pane; a second after the test's time,
// the test ends by the window's hand when no capture ended it (the athlete
// stopped). The test's time itself is judged by the controller on the
// device's instants. Lives on the UI thread.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "session/StationSession.h"

namespace brumo {

class TimedTestClock {
public:
    TimedTestClock(StationSession& session, QObject* context);

    // Each tick while the test runs (the state pane follows).
    std::function<void()> tick;

    // After every change of the series: starts at the first take-off,
    // stops when the test is over or a new series begins.
    void Watch();
    bool Running() const { return running_; }
    double LeftSeconds() const;

private:
    StationSession& session_;
    QTimer timer_;
    QElapsedTimer since_;
    bool running_ = false;
};

}  // namespace brumo
