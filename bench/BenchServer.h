// SPDX-License-Identifier: GPL-3.0-or-later
// The server benchmarks' database: made fresh (the URI's user may create
// databases), set up by its owner, filled with a stock of series sent from
// a station's copy, dropped at the end.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <cstdint>
#include <cstdio>

#include "BenchSeries.h"
#include "library/AthleteLibrary.h"
#include "library/LibrarySchema.h"
#include "library/LibrarySync.h"
#include "library/ServerAddress.h"

namespace brumo::bench {

// Runs `sql` on the server `uri` names; false when it could not.
inline bool Admin(const QString& uri, const QString& sql) {
    ServerAddress address;
    QString error;
    if (!ServerAddress::Parse(uri, address, error)) return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        address.ApplyTo(db);
        ok = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return ok;
}

// A fresh database `name` on the server `admin` names, set up as its owner
// would; its URI, or empty after saying why.
inline QString FreshServer(const QString& admin, const QString& name) {
    Admin(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    if (!Admin(admin, QStringLiteral("CREATE DATABASE %1").arg(name))) return QString();
    ServerAddress address;
    QString error;
    ServerAddress::Parse(admin, address, error);
    const QString server = address.WithDatabase(name).Text();
    int folded = 0;
    QString database;
    if (!LibrarySchema::SetUpServer(server, folded, database, error)) {
        std::fprintf(stderr, "%s\n", error.toStdString().c_str());
        return QString();
    }
    return server;
}

// `count` series of 20 jumps by 1,000 athletes queued in a new copy at `local`.
inline bool QueueStock(const QString& local, uint32_t count) {
    AthleteLibrary copy;
    copy.SetQueueing(true);
    QString error;
    if (!copy.Open(local, error) || !copy.Begin(error)) return false;
    for (uint32_t n = 0; n < count; ++n) {
        AthleteLibrary::Recorded outcome{};
        copy.Record(Series(1 + n % 1000, n), SeriesTerms{20, 200}, QString(), outcome, error);
    }
    return copy.Commit(error);
}

}  // namespace brumo::bench
