// SPDX-License-Identifier: GPL-3.0-or-later
// Where a front end reads the library from, by one rule for the history
// window and the command line: a club's server while it answers, else the
// station's own copy (said once, with why). The server is tried once until
// Retry(); a window learns first from a ServerProbe whether it answers, so
// that a server that does not answer never freezes it.
#pragma once

#include <QString>

#include "library/AthleteLibrary.h"
#include "library/StationLibrary.h"

namespace brumo {

class LibraryReading {
public:
    explicit LibraryReading(StationLibrary& station) : station_(station) {}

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
    void ServerWentAway() { server_.Close(); }
    // The next Reader() tries the server again.
    void Retry() { tried_ = false; }
    const QString& ServerLocation() const { return station_.Server(); }

private:
    StationLibrary& station_;
    AthleteLibrary server_;
    bool tried_ = false;
};

}  // namespace brumo
