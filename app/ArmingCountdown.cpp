// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ArmingCountdown.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <algorithm>

namespace brumo {

// Counts down against a wall-clock deadline with a single-shot timer: Watch sets the deadline and
// the first shot, and Tick starts the timer again until the deadline has passed, then asks the
// session to arm.
ArmingCountdown::ArmingCountdown(StationSession& session, QObject* parent)
    : session_(session), timer_(new QTimer(parent)) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, parent, [this] { Tick(); });
}

bool ArmingCountdown::Running() const {
    return timer_->isActive();
}

qint64 ArmingCountdown::LeftMs() const {
    return std::max<qint64>(0, deadline_ - QDateTime::currentMSecsSinceEpoch());
}

void ArmingCountdown::Watch() {
    const bool due = session_.ArmingDue();
    if (due && !timer_->isActive()) {
        // Set only from idle, so further calls while it runs do not extend the wait.
        deadline_ = QDateTime::currentMSecsSinceEpoch() + session_.Arming().DelayMs();
        timer_->start(0);  // the first tick after the change that made it due
    } else if (!due && timer_->isActive()) {
        timer_->stop();
    }
}

void ArmingCountdown::Tick() {
    const qint64 left = deadline_ - QDateTime::currentMSecsSinceEpoch();
    if (left > 0) {
        // Started again before the callback, so Running() is true inside it; 250 ms left gives
        // waits of about 100, 100 and 50.
        timer_->start(static_cast<int>(std::min<qint64>(left, 100)));
        if (tick) tick();
        return;
    }
    timer_->stop();
    const bool armed = session_.ArmBySelf();
    if (armed && sound) QApplication::beep();
    if (ranOut) ranOut(armed);
}

}  // namespace brumo
