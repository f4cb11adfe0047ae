// SPDX-License-Identifier: GPL-3.0-or-later
// How long a station waits for its club's server, kept by the station
// itself: a frozen server enforces no time-out of its own and Qt SQL cannot
// cancel a statement. While the watch is armed, the connection it guards is
// cut at the deadline (its socket shut down): the statement waiting on it
// fails at once, and the server rolls its transaction back when it runs
// again. Cut() does the same at once, from any thread (the owner quitting).
//
// An AthleteLibrary given a watch connects only within it and attaches its
// connection's socket itself; the owner arms, re-arms or rests the watch.
#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brumo {

class ServerWatch {
public:
    using Clock = std::chrono::steady_clock;

    // kWhole: `span` bounds everything from now on (a start, a save);
    // kEachStep: each step of a long task (a batch sent) gets the span anew.
    enum class Kind { kWhole, kEachStep };
    // Armed from now for `span`.
    explicit ServerWatch(std::chrono::milliseconds span, Kind kind = Kind::kWhole);
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    // A step of the task done: re-armed for kEachStep.
    void Step() {
        if (kind_ == Kind::kEachStep) Arm();
    }
    // Waits again for at most the span from now (a long send that keeps
    // answering is not cut); a watch cut stays cut.
    void Arm();
    // No deadline until the next Arm(): an idle connection is not cut.
    void Rest();
    // Cuts the connection now; every later wait ends at once.
    void Cut();
    // Whether the wait has run out (or was cut).
    bool Expired() const;
    // Whether it cut a connection (stays so): that connection is gone.
    bool Fired() const;
    // Time left of the wait (zero when expired; the span when resting).
    std::chrono::milliseconds Left() const;
    std::chrono::milliseconds Span() const { return span_; }
    // What a station says when the wait ran out.
    QString Said() const;

    // The guarded connection's socket: attached once connected, detached
    // before it closes (never shut down after that).
    void Attach(int socket);
    void Detach();

private:
    void Run();
    bool ExpiredLocked() const;

    const std::chrono::milliseconds span_;
    const Kind kind_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point deadline_;
    bool armed_ = true;
    bool cut_ = false;
    bool fired_ = false;
    bool stopping_ = false;
    int socket_ = -1;
    std::thread thread_;
};

}  // namespace brumo
