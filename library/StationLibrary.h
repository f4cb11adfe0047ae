// SPDX-License-Identifier: GPL-3.0-or-later
// The library a front end writes into. On its own, the file its location
// names. For a club's server, the station's local copy (library.sqlite in
// the data folder) with an outbox: every series is recorded there first —
// durable whether or not the server answers — and sent by LibrarySync.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "library/AthleteLibrary.h"
#include "library/LibrarySync.h"

namespace brumo {

class StationLibrary {
public:
    // `location` as LibraryLocation resolved it; `dataFolder` ends in '/'.
    bool Open(const QString& location, const QString& dataFolder, QString& error,
              AthleteLibrary::Create create = AthleteLibrary::Create::kYes);
    // The one way a front end opens its library: the location by
    // LibraryLocation's rule (`option`: --library, `profile`: the window's
    // stored choice, each empty when not given), then Open.
    bool OpenResolved(const QString& option, const QString& profile, const QString& dataFolder,
                      QString& error, AthleteLibrary::Create create = AthleteLibrary::Create::kYes);
    // The location opened last, as resolved.
    const QString& Location() const { return location_; }

    AthleteLibrary& Local() { return local_; }
    const AthleteLibrary& Local() const { return local_; }
    bool IsShared() const { return !server_.isEmpty(); }
    const QString& Server() const { return server_; }
    // Sends what waits (nothing to do without a server); `always` asks the
    // server even when nothing waits (the club's athletes are taken then).
    LibrarySync::Outcome Sync(bool always = false, ServerWatch* watch = nullptr) const;
    // A club's station whose local copy was damaged: the copy was set aside
    // (its new name here) and a new one made, what the copy still had to
    // send and the data folder's recovered series queued again (Notice()
    // says how many); empty otherwise.
    const QString& SetAside() const { return setAside_; }
    QString Notice() const;
    // `files` and every result file below `folders` into the local copy's
    // outbox (a series the server has is known there and changes nothing).
    void Requeue(std::vector<std::string> files, const std::vector<std::string>& folders);

private:
    AthleteLibrary local_;
    QString server_;
    QString location_;
    QString setAside_;
    int requeued_ = 0;
};

}  // namespace brumo
