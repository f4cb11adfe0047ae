// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown to the next automatic arming: started when the session says
// arming is due, stopped when it is not, a tick every 100 ms for the state
// pane; at zero the session arms by itself. Lives on the UI thread.
#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>

#include "session/StationSession.h"

class QTimer;

namespace brumo {

class ArmingCountdown {
public:
    ArmingCountdown(StationSession& session, QObject* parent);

    // The time left changed (the state pane counts it down).
    std::function<void()> tick;
    // The countdown ran out: `armed` whether the session armed.
    std::function<void(bool armed)> ranOut;
    // A beep when it arms (the profile's choice).
    bool sound = false;

    // Starts or stops the countdown after any change of the station.
    void Watch();
    bool Running() const;
    qint64 LeftMs() const;

private:
    void Tick();

    StationSession& session_;
    QTimer* timer_;
    qint64 deadline_ = 0;
};

}  // namespace brumo
