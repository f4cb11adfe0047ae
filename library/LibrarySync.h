// SPDX-License-Identifier: GPL-3.0-or-later
// Sends the series a station's local copy holds for its club's server: each
// is recorded there by its key — a series the server already has (sent
// before a connection broke, or by another station) is not counted again —
// and only then leaves the outbox. Nothing leaves it unsent.
//
// Run opens its own connections and closes them, so it may run on any
// thread (the window runs it off its own, a server that does not answer
// must not hold the station).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "library/AthleteLibrary.h"
#include "library/ServerWatch.h"

namespace brumo {

class LibrarySync {
public:
    struct Outcome {
        int sent = 0;
        int waiting = 0;  // still in the outbox
        QString error;    // empty when the server took every one
        // Series sent under a number the server gives another name: stored
        // there marked, until a coach settles which athlete is which.
        std::vector<NameConflict> conflicts;
    };

    // Series sent in one transaction of the server.
    static constexpr size_t kBatch = 200;
    // How old the club's athletes in the local copy may grow before a send
    // takes them again (seconds).
    static constexpr qint64 kAthletesEvery = 600;

    // Sends what waits (connecting only then, unless `always`), and takes
    // the club's athletes into the local copy (with `always`, after a
    // conflict, or when they are older than kAthletesEvery); within `watch`'s wait when
    // one is given (a step is a batch): what it cuts off stays queued.
    static Outcome Run(const QString& localPath, const QString& server, bool always = false,
                       ServerWatch* watch = nullptr);
    // What a station says of a conflict: which number, which names, how
    // to settle it.
    static QString Said(const NameConflict& conflict);
    static void Send(AthleteLibrary& local, AthleteLibrary& server, Outcome& outcome,
                     ServerWatch* watch = nullptr);
};

}  // namespace brumo
