// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibrarySchema.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "library/SeriesFolding.h"
#include "library/ServerAddress.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Both SQLite and PostgreSQL take these statements as written.
const char* const kSchema[] = {
    "CREATE TABLE library_info (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE athletes (subject_number BIGINT PRIMARY KEY, name TEXT NOT NULL, "
    "name_cp932 TEXT NOT NULL, weight_kg DOUBLE PRECISION NOT NULL, "
    "notes TEXT NOT NULL DEFAULT '', latest_at TEXT NOT NULL)",
    "CREATE TABLE series (id TEXT PRIMARY KEY, subject_number BIGINT NOT NULL "
    "REFERENCES athletes(subject_number), started_at TEXT NOT NULL, trial BIGINT NOT NULL, "
    "name TEXT NOT NULL, name_cp932 TEXT NOT NULL, weight_kg DOUBLE PRECISION NOT NULL, "
    "jumps_per_set BIGINT NOT NULL, unweight_ms BIGINT NOT NULL, "
    "file_path TEXT NOT NULL, file_hash TEXT NOT NULL, recorded_at TEXT NOT NULL)",
    "CREATE INDEX series_by_subject ON series (subject_number, started_at)",
    "CREATE TABLE instants (series_id TEXT NOT NULL REFERENCES series(id), "
    "position BIGINT NOT NULL, instant_us BIGINT NOT NULL, PRIMARY KEY (series_id, position))",
};

// Version 2: the series a station's local copy has not yet sent to its club's
// server.
const char* const kSchema2[] = {
    "CREATE TABLE outbox (series_id TEXT PRIMARY KEY REFERENCES series(id))",
};

// Version 3: a series' mode ('rebound' or empty) and the jumps after a break
// ("2,5"), so rebound series keep their contact times.
const char* const kSchema3[] = {
    "ALTER TABLE series ADD COLUMN mode TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE series ADD COLUMN breaks TEXT NOT NULL DEFAULT ''",
};

// Version 4: each series' jump type ("rj" for the rebound series recorded
// so far, else "cmj") and an athlete's reading (kana, a nickname) for the
// search. The series are then under the current key (SeriesFolding).
const char* const kSchema4[] = {
    "ALTER TABLE series ADD COLUMN kind TEXT NOT NULL DEFAULT 'cmj'",
    "UPDATE series SET kind = 'rj' WHERE mode = 'rebound'",
    "ALTER TABLE athletes ADD COLUMN reading TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE series ADD COLUMN station TEXT NOT NULL DEFAULT ''",
    // A series whose name is not its number's athlete's on a club's server:
    // stored, and kept apart until a coach settles it.
    "ALTER TABLE series ADD COLUMN conflict BIGINT NOT NULL DEFAULT 0",
};

// Version 5: groups of athletes (a team, a training group; an athlete may be
// in several) and testing sessions, each series in at most one.
const char* const kSchema5[] = {
    "CREATE TABLE athlete_groups (name TEXT PRIMARY KEY, created_at TEXT NOT NULL)",
    "CREATE TABLE group_members (group_name TEXT NOT NULL REFERENCES athlete_groups(name), "
    "subject_number BIGINT NOT NULL REFERENCES athletes(subject_number), "
    "PRIMARY KEY (group_name, subject_number))",
    "CREATE TABLE testing_sessions (id TEXT PRIMARY KEY, day TEXT NOT NULL, "
    "group_name TEXT NOT NULL DEFAULT '', numbers TEXT NOT NULL DEFAULT '', "
    "kind TEXT NOT NULL DEFAULT 'cmj', series_size BIGINT NOT NULL DEFAULT 0, "
    "notes TEXT NOT NULL DEFAULT '', station TEXT NOT NULL DEFAULT '', "
    "absent TEXT NOT NULL DEFAULT '')",
    "ALTER TABLE series ADD COLUMN session_id TEXT NOT NULL DEFAULT ''",
};

// Version 6: a drop jump's box height and its landings from the box, a
// timed test's seconds, so a club's server and the history keep them.
const char* const kSchema6[] = {
    "ALTER TABLE series ADD COLUMN drop_cm BIGINT NOT NULL DEFAULT 0",
    "ALTER TABLE series ADD COLUMN test_seconds BIGINT NOT NULL DEFAULT 0",
    "ALTER TABLE series ADD COLUMN drops TEXT NOT NULL DEFAULT ''",
};

// A club's server holds no outbox: that is each station's own.
const char* const kServerOnly[] = {
    "DROP TABLE IF EXISTS outbox",
};

// Setting a club's server up is one owner's act at a time, whoever starts
// it at once.
constexpr qint64 kSetUpLock = 0x6272756d6f;  // "brumo"

}  // namespace

bool LibrarySchema::StoredVersion(int& version, QString& error) const {
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    const QStringList tables = db.tables();
    version = 0;
    if (tables.contains(QStringLiteral("library_info"))) {
        QSqlQuery q(db);
        if (!q.exec(
                QStringLiteral("SELECT value FROM library_info WHERE key = 'schema_version'")) ||
            !q.next()) {
            error =
                library_.Failure(QString::fromStdString(Tr("Messages", "版の記録がありません。")));
            return false;
        }
        version = q.value(0).toInt();
    } else if (!tables.isEmpty()) {
        error = library_.Failure(
            QString::fromStdString(Tr("Messages", "ライブラリのデータベースではありません。")));
        return false;
    }
    if (version > AthleteLibrary::kSchemaVersion) {
        error = library_.Failure(QString::fromStdString(
            TextCatalog::Arg(Tr("Messages", "このプログラムより新しい版 (%1) です。変更しません。"),
                             std::to_string(version))));
        return false;
    }
    return true;
}

bool LibrarySchema::Upgrade(int version, int& folded, QString& error) {
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    bool ok = true;
    if (version < 1) {
        for (const char* sql : kSchema) ok = ok && library_.Exec(QString::fromLatin1(sql), error);
        ok = ok && library_.Exec(QStringLiteral("INSERT INTO library_info (key, value) VALUES "
                                                "('schema_version', '1')"),
                                 error);
    }
    if (version < 2 && !library_.server_) {
        for (const char* sql : kSchema2) ok = ok && library_.Exec(QString::fromLatin1(sql), error);
    }
    if (version < 3) {
        for (const char* sql : kSchema3) ok = ok && library_.Exec(QString::fromLatin1(sql), error);
    }
    if (version < 4) {
        for (const char* sql : kSchema4) ok = ok && library_.Exec(QString::fromLatin1(sql), error);
    }
    if (version < 5) {
        for (const char* sql : kSchema5) ok = ok && library_.Exec(QString::fromLatin1(sql), error);
    }
    if (version < 6) {
        for (const char* sql : kSchema6) ok = ok && library_.Exec(QString::fromLatin1(sql), error);
    }
    if (library_.server_) {
        for (const char* sql : kServerOnly)
            ok = ok && library_.Exec(QString::fromLatin1(sql), error);
    }
    QString why;
    if (ok && version >= 1 && !SeriesFolding::Fold(db, folded, why)) {
        ok = false;
        error = library_.Failure(why);
    }
    return ok && library_.Exec(QStringLiteral("UPDATE library_info SET value = '%1' WHERE key = "
                                              "'schema_version'")
                                   .arg(AthleteLibrary::kSchemaVersion),
                               error);
}

bool LibrarySchema::Migrate(QString& error) {
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    int version = 0;
    if (!StoredVersion(version, error)) return false;
    if (version == AthleteLibrary::kSchemaVersion) return true;
    if (library_.readOnly_) {
        error = library_.Failure(library_.ReadOnlyText());
        return false;
    }
    // Folding removes records: the library as it was is kept beside it first.
    if (version >= 1 && !KeepCopy(version, error)) return false;
    // Forward migrations in one transaction; version 0 is a new file.
    if (!library_.BeginWrite(db, error)) return false;
    int folded = 0;
    if (!Upgrade(version, folded, error) || !db.commit()) {
        if (error.isEmpty()) error = library_.Failure(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

bool LibrarySchema::CheckServer(QString& error) const {
    int version = 0;
    if (!StoredVersion(version, error)) return false;
    // A station never changes a club's schema: its owner sets it up.
    if (version == 0) {
        error = library_.Failure(QString::fromStdString(
            Tr("Messages",
               "サーバーにライブラリがまだありません。データベースの所有者が "
               "brumotimer-cli library setup-server URI で作ってください。")));
        return false;
    }
    if (version != AthleteLibrary::kSchemaVersion) {
        error = library_.Failure(QString::fromStdString(TextCatalog::Arg(
            TextCatalog::Arg(Tr("Messages",
                                "サーバーのライブラリの版 (%1) がこのプログラムの版 (%2) "
                                "と違います。データベースの所有者が brumotimer-cli "
                                "library setup-server URI で新しくしてください。"),
                             std::to_string(version)),
            std::to_string(AthleteLibrary::kSchemaVersion))));
        return false;
    }
    return true;
}

bool LibrarySchema::SetUpServer(const QString& location, int& folded, QString& database,
                                QString& error) {
    folded = 0;
    error.clear();
    AthleteLibrary owner;
    if (!ServerAddress::IsServer(location)) {
        error = QString::fromStdString(
            Tr("Messages", "postgresql:// で始まるサーバーの場所を指定してください。"));
        return false;
    }
    if (!owner.Connect(location, error)) return false;
    QSqlDatabase db = QSqlDatabase::database(owner.connection_, false);
    if (!owner.BeginWrite(db, error)) return false;
    // Whoever sets it up at the same moment waits here, then finds it done.
    int version = 0;
    bool ok =
        owner.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSetUpLock), error) &&
        LibrarySchema(owner).StoredVersion(version, error);
    QString why;
    if (ok && version < AthleteLibrary::kSchemaVersion) {
        ok = LibrarySchema(owner).Upgrade(version, folded, error);
    } else if (ok && !SeriesFolding::Fold(db, folded, why)) {
        ok = false;
        error = owner.Failure(why);
    }
    QSqlQuery name(db);
    if (ok && name.exec(QStringLiteral("SELECT current_database()")) && name.next()) {
        database = name.value(0).toString();
    }
    if (!ok || !db.commit()) {
        if (error.isEmpty()) error = owner.Failure(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

QString LibrarySchema::ServerGrants(const QString& database) {
    QString db = database;
    db.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral(
               "-- A station: reads the library, adds series, their instants and new\n"
               "-- athletes, and keeps an athlete's latest weight and date; it never\n"
               "-- changes the schema nor a name.\n"
               "CREATE ROLE brumo_station NOLOGIN;\n"
               "GRANT CONNECT ON DATABASE \"%1\" TO brumo_station;\n"
               "GRANT USAGE ON SCHEMA public TO brumo_station;\n"
               "GRANT SELECT ON library_info, athletes, series, instants TO brumo_station;\n"
               "GRANT INSERT ON athletes, series, instants TO brumo_station;\n"
               "GRANT UPDATE (weight_kg, latest_at) ON athletes TO brumo_station;\n"
               "-- Groups and testing sessions are the coaches' working lists.\n"
               "GRANT SELECT, INSERT, DELETE ON athlete_groups, group_members TO brumo_station;\n"
               "GRANT SELECT, INSERT, UPDATE ON testing_sessions TO brumo_station;\n"
               "-- A coach: a station that may also rename athletes and settle conflicts.\n"
               "CREATE ROLE brumo_coach NOLOGIN IN ROLE brumo_station;\n"
               "GRANT UPDATE, DELETE ON athletes, series, instants TO brumo_coach;\n"
               "-- Each account then logs in as a member of one of them, e.g.:\n"
               "--   CREATE ROLE gym_pc1 LOGIN IN ROLE brumo_station;\n")
        .arg(db);
}

bool LibrarySchema::KeepCopy(int version, QString& error) const {
    const QFileInfo file(library_.path_);
    const QString copy = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() +
                         QStringLiteral("-v%1-").arg(version) +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QStringLiteral(".sqlite");
    QString quoted = copy;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return library_.Exec(QStringLiteral("VACUUM INTO '%1'").arg(quoted), error);
}

}  // namespace brumo
