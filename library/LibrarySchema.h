// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete library's schema (version 6) and its migrations, on one
// library's connection: the version a file or a server holds, a station's
// file brought forward (a copy kept first), a club's server checked (a
// station never changes its schema) or set up by its owner, and the grants
// of the two roles a club gives its accounts.
#pragma once

#include <QString>

#include "library/AthleteLibrary.h"

namespace brumo {

class LibrarySchema {
public:
    explicit LibrarySchema(AthleteLibrary& library) : library_(library) {}

    // The schema version stored (0: an empty database); false for one that
    // is not a library or is newer.
    bool StoredVersion(int& version, QString& error) const;
    // A station's own file brought forward in one transaction, a copy of
    // it kept beside it first; false (said) for one that cannot be.
    bool Migrate(QString& error);
    // A club's server whose schema is this program's; false says why.
    bool CheckServer(QString& error) const;

    // Creates or brings forward the library on a club's server, as the
    // database's owner: the schema (stations never change it), the
    // duplicates it holds folded (`folded`). Safe when several run at once.
    // `database` is its name there.
    static bool SetUpServer(const QString& location, int& folded, QString& database,
                            QString& error);
    // The SQL that grants the two roles a club gives its accounts.
    static QString ServerGrants(const QString& database);

private:
    // The forward migrations from `version`, then the duplicates folded,
    // inside the caller's transaction.
    bool Upgrade(int version, int& folded, QString& error);
    // A copy of the file as it is (VACUUM INTO) beside it, named for its
    // schema version and the time.
    bool KeepCopy(int version, QString& error) const;

    AthleteLibrary& library_;
};

}  // namespace brumo
