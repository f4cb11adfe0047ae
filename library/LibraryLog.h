// SPDX-License-Identifier: GPL-3.0-or-later
// A station's start on a SQLite library's log ("-wal"), before anything is
// written: the library given its id in the file's header when it has none
// (written into the file itself, outside any log, while no one else has it
// open), the log begun with a marker when there is none, and the log's salts
// written down in the ledger (WalLedger) under that id. Every connection
// of a station leaves checkpoints to SQLite's last close, so a log restarts
// with new salts only when no station has the library open, and every log
// that holds a record is in the ledger first.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include "library/WalLedger.h"

namespace brumo {

class LibraryLog {
public:
    struct Terms {
        bool made = false;   // the file was made by this open
        bool alone = false;  // no other connection has the library open
        bool fresh = false;  // a copy carried away: a new id of its own
    };
    // On `db`, the open connection to `path`, with `ledger` locked. False
    // with the reason.
    static bool Start(QSqlDatabase& db, const QString& path, WalLedger& ledger, const Terms& terms,
                      QString& why);
};

}  // namespace brumo
