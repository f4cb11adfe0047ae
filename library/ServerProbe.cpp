// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ServerProbe.h"

#include <QMetaObject>

#include "library/AthleteLibrary.h"

namespace brumo {

ServerProbe::~ServerProbe() {
    // Cut before the join, which could otherwise last for the rest of the wait.
    if (watch_) watch_->Cut();
    if (worker_.joinable()) worker_.join();
}

void ServerProbe::Start(const QString& server, std::chrono::milliseconds wait) {
    // The thread stays joinable until Finished() has joined it, so watch_ is not replaced while a
    // worker still uses it.
    if (worker_.joinable()) return;
    watch_ = std::make_unique<ServerWatch>(wait);
    // The worker's connection is its own and closed before it ends.
    worker_ = std::thread([this, server, watch = watch_.get()] {
        QString error;
        bool answered = false;
        {
            AthleteLibrary probe;
            probe.SetWatch(watch);
            answered = probe.Open(server, error);
        }
        QMetaObject::invokeMethod(
            context_, [this, answered, error] { Finished(answered, error); }, Qt::QueuedConnection);
    });
}

void ServerProbe::Finished(bool answered, const QString& error) {
    // Joined before the reset, because the worker holds a bare pointer to the watch. done_ comes
    // last, when Start() can be called again.
    if (worker_.joinable()) worker_.join();
    watch_.reset();
    if (done_) done_(answered, error);
}

}  // namespace brumo
