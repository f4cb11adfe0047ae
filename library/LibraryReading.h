// SPDX-License-Identifier: GPL-3.0-or-later
// Where a front end reads the library from, by one rule for the history
// window and the command line: a club's server while it answers, else the
// station's own copy (said once, with why). The server is tried once until
// Retry(); a window learns first from a ServerProbe whether it answers, so
// that a server that does not answer never freezes it. With a wait set,
// the server is opened and read only while a Bound() lives, each within
// the wait; a read cut off fails, and the caller lets the local copy stand
// in (ServerWentAway).
#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "library/AthleteLibrary.h"
#include "library/ServerWatch.h"
#include "library/StationLibrary.h"

namespace brumo {

class LibraryReading {
public:
    explicit LibraryReading(StationLibrary& station) : station_(station) {}

    // Every wait for the server from now on at most `wait` (before Reader()).
    void SetWait(std::chrono::milliseconds wait);
    // The wait runs while a Bound lives (the outermost one arms it; reads
    // between bounds are not cut).
    class Bound {
    public:
        explicit Bound(LibraryReading& reading) : reading_(reading) {
            if (reading_.bounds_++ == 0 && reading_.watch_) reading_.watch_->Arm();
        }
        ~Bound() {
            if (--reading_.bounds_ == 0 && reading_.watch_) reading_.watch_->Rest();
        }
        Bound(const Bound&) = delete;
        Bound& operator=(const Bound&) = delete;

    private:
        LibraryReading& reading_;
    };
    [[nodiscard]] Bound Bounded() { return Bound(*this); }
    // Whether a wait ran out and cut the server's connection (said as
    // WaitSaid()); ServerWentAway() then lets the local copy stand in.
    bool WaitRanOut() const { return watch_ != nullptr && watch_->Fired(); }
    QString WaitSaid() const { return watch_ ? watch_->Said() : QString(); }

    // The library to read. With a server not yet tried, opens it here (up
    // to its connect timeout); `unreachable` then says why the local copy
    // stands in (set once, empty otherwise).
    AthleteLibrary& Reader(QString& unreachable);
    // The library to read without waiting: the server only while it is open.
    AthleteLibrary& Current() { return server_.IsOpen() ? server_ : station_.Local(); }
    bool Shared() const { return station_.IsShared(); }
    bool OnServer() const { return server_.IsOpen(); }
    // Whether the server was tried since the last Retry().
    bool Tried() const { return tried_; }
    // A probe said the server does not answer: the local copy stands in
    // without a wait.
    void Unreachable() { tried_ = true; }
    // A read from the server failed (it went away): closed; the local copy
    // stands in.
    void ServerWentAway();
    // The next Reader() tries the server again.
    void Retry() { tried_ = false; }
    const QString& ServerLocation() const { return station_.Server(); }

private:
    StationLibrary& station_;
    std::unique_ptr<ServerWatch> watch_;  // before server_, which uses it
    int bounds_ = 0;
    AthleteLibrary server_;
    bool tried_ = false;
};

}  // namespace brumo
