// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ServerWatch.h"

#include <sys/socket.h>

#include <cstdio>
#include <string>

#include "platform/TextCatalog.h"

namespace brumo {

ServerWatch::ServerWatch(std::chrono::milliseconds span, Kind kind)
    : span_(span), kind_(kind), deadline_(Clock::now() + span) {}

ServerWatch::~ServerWatch() {
    {
        // Set under the lock, so Run() cannot check the flag and then miss the wake-up before it
        // waits.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ServerWatch::Arm() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deadline_ = Clock::now() + span_;
        armed_ = true;
    }
    wake_.notify_all();
}

// Needs no wake-up: Run() wakes at the old deadline at the latest, finds the watch resting and
// waits on without one.
void ServerWatch::Rest() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
}

void ServerWatch::Cut() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cut_ = true;
        // Shut down here rather than left to Run(), so the socket is cut by the time this returns.
        if (socket_ >= 0) {
            ::shutdown(socket_, SHUT_RDWR);
            fired_ = true;
        }
    }
    wake_.notify_all();
}

bool ServerWatch::ExpiredLocked() const {
    return cut_ || (armed_ && Clock::now() >= deadline_);
}

bool ServerWatch::Expired() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ExpiredLocked();
}

bool ServerWatch::Fired() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
}

// Whole milliseconds, rounded down: under 1 ms left already reads as 0.
std::chrono::milliseconds ServerWatch::Left() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ExpiredLocked()) return std::chrono::milliseconds(0);
    if (!armed_) return span_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
}

QString ServerWatch::Said() const {
    char seconds[32];
    // "%g" drops needless zeros: 5000 ms is said as "5", 2500 ms as "2.5".
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(span_.count()) / 1000.0);
    return QString::fromStdString(TextCatalog::Arg(
        Tr("Messages", "サーバーが %1 秒のうちに答えませんでした。"), std::string(seconds)));
}

void ServerWatch::Attach(int socket) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        socket_ = socket;
        // A cut may come before there is a socket; the connection is then shut down as soon as it
        // is attached.
        if (cut_ && socket_ >= 0) {
            ::shutdown(socket_, SHUT_RDWR);
            fired_ = true;
        }
        // The thread starts with the first socket; a later Attach() uses it again.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

void ServerWatch::Detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken under the lock, so no shutdown is under way once this returns and the number can be
    // closed and reused.
    socket_ = -1;
}

// Holds the lock except while waiting, and checks the state afresh after each wake-up, so a moved
// deadline or a chance wake-up does no harm.
void ServerWatch::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (ExpiredLocked()) {
            if (socket_ >= 0) {
                ::shutdown(socket_, SHUT_RDWR);
                fired_ = true;
            }
            socket_ = -1;      // once: that connection is gone
            wake_.wait(lock);  // until armed again, attached or stopped
        } else if (armed_) {
            wake_.wait_until(lock, deadline_);
        } else {
            wake_.wait(lock);
        }
    }
}

}  // namespace brumo
