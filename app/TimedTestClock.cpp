// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TimedTestClock.h"

#include <algorithm>

namespace brumo {

// A 100 ms timer drives the clock: Watch starts and stops it as the series changes, and each
// timeout may end the test through the controller before it calls tick.
TimedTestClock::TimedTestClock(StationSession& session, QObject* context) : session_(session) {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, context, [this] {
        const MeasurementController& c = session_.Controller();
        if (!running_) return;
        // With testSeconds 30 this is 31,000 ms; the cast comes first so the sum and product are
        // 64-bit.
        const qint64 end = (static_cast<qint64>(session_.Series().testSeconds) + 1) * 1000;
        if (since_.elapsed() >= end && c.TimedTest() && !c.TimeUp()) {
            session_.Controller().EndTimedTest();  // its change notice stops the clock
        }
        if (tick) tick();
    });
}

void TimedTestClock::Watch() {
    const MeasurementController& c = session_.Controller();
    const bool under = c.TimedTest() && !c.TimeUp() && !session_.Series().instants.empty();
    // Later instants find running_ set, so they do not restart the elapsed time.
    if (under && !running_) {
        running_ = true;
        since_.start();
        timer_.start();
    } else if (!under && running_) {
        running_ = false;
        timer_.stop();
    }
}

double TimedTestClock::LeftSeconds() const {
    if (!running_) return 0.0;
    // Stays at 0 during the extra second before the timeout ends the test.
    return std::max(0.0, session_.Series().testSeconds - since_.elapsed() / 1000.0);
}

}  // namespace brumo
