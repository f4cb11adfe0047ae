// SPDX-License-Identifier: GPL-3.0-or-later
// The library a front end writes into. On its own, the file its location
// names. For a club's server, the station's local copy (library.sqlite in
// the data folder) with an outbox: every series is recorded there first —
// durable whether or not the server answers — and sent by LibrarySync.
#pragma once

#include <QString>

#include "library/AthleteLibrary.h"
#include "library/LibrarySync.h"

namespace brumo {

class StationLibrary {
public:
    // `location` as LibraryLocation resolved it; `dataFolder` ends in '/'.
    bool Open(const QString& location, const QString& dataFolder, QString& error,
              AthleteLibrary::Create create = AthleteLibrary::Create::kYes);

    AthleteLibrary& Local() { return local_; }
    const AthleteLibrary& Local() const { return local_; }
    bool IsShared() const { return !server_.isEmpty(); }
    const QString& Server() const { return server_; }
    // Sends what waits (nothing to do without a server).
    LibrarySync::Outcome Sync() const;

private:
    AthleteLibrary local_;
    QString server_;
};

}  // namespace brumo
