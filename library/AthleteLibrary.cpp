// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/AthleteLibrary.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QSysInfo>
#include <QVariant>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>

#include "core/JumpType.h"
#include "core/BoscoPower.h"
#include "core/DropJumps.h"
#include "core/ReboundJumps.h"
#include "core/SeriesStatistics.h"
#include "core/StartTime.h"
#include "library/SeriesFolding.h"
#include "library/SeriesKey.h"
#include "library/SeriesRow.h"
#include "library/ServerBatch.h"
#include "library/ServerAddress.h"
#include "library/ServerReach.h"
#include "library/ServerWatch.h"
#include "library/LibraryLog.h"
#include "library/SqliteSidecars.h"
#include "library/WalLedger.h"
#include "platform/Cp932.h"
#include "platform/ErrorNumberText.h"
#include "platform/RegularFile.h"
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

// A history row's index of its jumps: the RJ index of a rebound series, the
// reactive strength index of a drop jump (the same function), over the jumps
// with a contact; a timed test's mean power too.
void IndexOfJumps(ResultSet& series, HistoryRow& row) {
    const bool drop = row.kind == JumpType::kDj;
    if (!drop && !JumpTypes::Rebound(row.kind)) return;
    series.rebound = !drop;
    double sum = 0, squares = 0;
    for (uint32_t k = 1; k <= row.jumps; ++k) {
        double index = 0.0;
        if (drop) {
            const DropValues v = DropJumps::Of(series, k);
            if (!v.hasContact) continue;
            index = v.rsi;
        } else {
            const ReboundValues v = ReboundJumps::Of(series, k, series.breaks);
            if (!v.hasContact) continue;
            index = v.rjIndex;
        }
        ++row.rjJumps;
        row.bestRj = std::max(row.bestRj, index);
        sum += index;
        squares += index * index;
    }
    if (row.rjJumps > 0) {
        const double n = row.rjJumps;
        row.meanRj = sum / n;
        row.spreadRj = std::sqrt(std::max(0.0, squares / n - row.meanRj * row.meanRj));
    }
    if (row.kind == JumpType::kRjTime && row.testSeconds > 0) {
        row.boscoWattsPerKg = BoscoPower::Of(series, row.testSeconds).value_or(0.0);
    }
}

// A club's server holds no outbox: that is each station's own.
const char* const kServerOnly[] = {
    "DROP TABLE IF EXISTS outbox",
};

// Setting a club's server up is one owner's act at a time, whoever starts
// it at once.
constexpr qint64 kSetUpLock = 0x6272756d6f;  // "brumo"

QString ReadName(const std::string& cp932) {
    return QString::fromStdString(Cp932::Show(cp932));
}

}  // namespace

QString AthleteLibrary::PersonName(const ResultSet& series) {
    return series.personName.empty() ? ReadName(series.subjectName)
                                     : QString::fromStdString(series.personName);
}

namespace {

// A null QString binds as SQL NULL; the columns hold empty texts instead.
QString Text(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

AthleteLibrary::AthleteLibrary() {
    static std::atomic<int> counter{0};
    connection_ = QStringLiteral("brumo-library-%1").arg(++counter);
}

AthleteLibrary::~AthleteLibrary() {
    Close();
}

void AthleteLibrary::Close() {
    if (watch_ != nullptr && server_) watch_->Detach();  // its socket closes here
    if (held_) SqliteSidecars::Closed(*held_);
    held_.reset();
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    open_ = false;
    inTransaction_ = false;
}

QString AthleteLibrary::Failure(const QString& what) const {
    // A connection the server dropped can come back with no words at all.
    const QString why = !what.trimmed().isEmpty()
                            ? what
                            : QString::fromStdString(
                                  server_ ? Tr("Messages", "サーバーとの接続が切れました。")
                                          : Tr("Messages", "理由は分かりません。"));
    return QString::fromStdString(Tr("Messages", "ライブラリ\r\n(")) + path_ +
           QString::fromStdString(Tr("Messages", ")\r\nを使えません: ")) + why;
}

QString AthleteLibrary::Failure(const QSqlError& e) const {
    // The server's "insufficient privilege": the account was not granted
    // this change (a station's role sets no reading, renames no one).
    if (server_ && e.nativeErrorCode() == QStringLiteral("42501")) {
        return Failure(QString::fromStdString(
            Tr("Messages", "このアカウントには許されていない変更です。クラブのサーバーの管理者が権限を与えます。")));
    }
    return Failure(e.text());
}

bool AthleteLibrary::Exec(const QString& sql, QString& error) const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(sql)) return true;
    error = Failure(q.lastError());
    return false;
}

bool AthleteLibrary::Open(const QString& location, QString& error, Create create) {
    Close();
    error.clear();
    notice_.clear();
    if (ServerAddress::IsServer(location)) return OpenServer(location, error);
    path_ = location;
    server_ = false;
    const QByteArray native = QFile::encodeName(location);
    struct stat st {};
    const bool exists = ::stat(native.constData(), &st) == 0;
    // A library is made only where the user asked for one to be made, and
    // never at the far end of a link that points nowhere.
    if (!exists && (create == Create::kNo || ::lstat(native.constData(), &st) == 0)) {
        error = Failure(QString::fromStdString(Tr("Messages", "ファイルがありません。")));
        return false;
    }
    // A new library in a folder that cannot be written: the folder's reason.
    if (!exists) {
        const QByteArray folder = QFile::encodeName(QFileInfo(location).absolutePath());
        if (::access(folder.constData(), W_OK) != 0) {
            error = Failure(QString::fromStdString(ErrorNumberText::Reason(errno)));
            return false;
        }
    }
    // A folder the account cannot write (read-only media, a coach's shared
    // folder) holds no new side file: the library is only read there.
    const QByteArray folder = QFile::encodeName(QFileInfo(location).absolutePath());
    readOnlyFolder_ = exists && ::access(folder.constData(), W_OK) != 0;
    readOnly_ = exists && (::access(native.constData(), W_OK) != 0 || readOnlyFolder_);
    // The log a crash left is judged before SQLite may replay it, under the
    // ledger's lock, which is held until this station's own log is written
    // down (LibraryLog). A library this process has open already was judged
    // by its first opening, and its "-shm" must not be touched now.
    WalLedger ledger(location);
    if (!readOnly_) {
        int reason = 0;
        if (!ledger.Lock(5000, reason)) {
            error = Failure(QString::fromStdString(ErrorNumberText::Reason(reason)) + QStringLiteral(" (") +
                            WalLedger::PathOf(location) + QStringLiteral(")"));
            return false;
        }
    }
    const bool here = exists && SqliteSidecars::OpenHere(location);
    bool alone = !here;
    if (exists && !here) {
        SqliteSidecars::RepairModes(location);
        if (SqliteSidecars::Judge(location, ledger) == SqliteSidecars::Leftover::kForeign) {
            QString movedTo, why;
            if (readOnly_ || !SqliteSidecars::SetAside(location, movedTo, why)) {
                error = Failure(SqliteSidecars::Said(location) + (why.isEmpty() ? QString() : QStringLiteral(" ") + why));
                return false;
            }
            notice_ = SqliteSidecars::Said(location, movedTo);
        }
        alone = !SqliteSidecars::InUse(location);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(location);
        db.setConnectOptions(readOnly_ ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                       : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        // Without a shared-memory file beside it SQLite reads a library in a
        // read-only folder only as immutable: taken where nothing can change
        // the file (a read-only file system, a file no one may write).
        if (readOnlyFolder_ && Unchangeable(native)) {
            db.setDatabaseName(QUrl::fromLocalFile(location).toString(QUrl::FullyEncoded) +
                               QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        }
        if (!db.open()) error = Failure(db.lastError());
    }
    if (!error.isEmpty()) {  // the handle above is gone before the connection is removed
        Close();
        return false;
    }
    open_ = true;
    // A file that is not a database fails here, before anything is written.
    QString probe;
    if (!Exec(QStringLiteral("SELECT count(*) FROM sqlite_master"), probe)) {
        error = Failure(QString::fromStdString(
            readOnlyFolder_ ? Tr("Messages", "フォルダーが読み取り専用で、ほかのプログラムがファイルを変えられるため、ここでは読めません。")
                            : Tr("Messages", "ライブラリのデータベースではありません。")));
        Close();
        return false;
    }
    held_ = SqliteSidecars::Opened(location);
    // A file that is no library or one of a newer version is left as it
    // is: nothing, not even the log's start, is written into it.
    int version = 0;
    if (!StoredVersion(version, error)) {
        Close();
        return false;
    }
    if (!readOnly_) {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        QString why;
        if (!LibraryLog::Start(db, location, ledger, {!exists, alone, freshId_}, why)) {
            error = Failure(why);
            Close();
            return false;
        }
    }
    Exec(QStringLiteral("PRAGMA foreign_keys=ON"), probe);
    if (!Migrate(error) || (!readOnly_ && !Name(error))) {
        Close();
        return false;
    }
    return true;
}

bool AthleteLibrary::Unchangeable(const QByteArray& native) {
    struct statvfs fs {};
    if (::statvfs(native.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) return true;
    struct stat st {};
    return ::stat(native.constData(), &st) == 0 && (st.st_mode & 0222) == 0;
}

QString AthleteLibrary::ReadOnlyText() const {
    return QString::fromStdString(readOnlyFolder_
                                      ? Tr("Messages", "フォルダーが読み取り専用です: 記録は保留の一覧に入り、"
                                                       "書けるようになったときに記録されます。")
                                      : Tr("Messages", "読み取り専用です。"));
}

bool AthleteLibrary::Name(QString& error, bool anew) {
    // The library's own name: a log file left beside it is taken only when
    // it is this library's (SqliteSidecars); a copy carried away gets its own.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT value FROM library_info WHERE key = ?"));
    q.addBindValue(QString::fromLatin1(SqliteSidecars::kIdKey));
    if (!q.exec()) {
        error = Failure(q.lastError());
        return false;
    }
    if (q.next() && !anew) return true;
    q.prepare(QStringLiteral("INSERT INTO library_info (key, value) VALUES (?, ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(QString::fromLatin1(SqliteSidecars::kIdKey));
    q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!q.exec()) {
        error = Failure(q.lastError());
        return false;
    }
    return true;
}

bool AthleteLibrary::BeginWrite(QSqlDatabase& db, QString& error) const {
    // SQLite: a transaction that reads first and writes later fails at once
    // ("database is locked", whatever the busy time-out) when another
    // station wrote in between; one that takes the write lock as it begins
    // waits the time-out for it instead.
    if (server_) {
        if (db.transaction()) return true;
        error = Failure(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return true;
    error = Failure(q.lastError());
    return false;
}

bool AthleteLibrary::OpenServer(const QString& location, QString& error) {
    if (!Connect(location, error)) return false;
    if (!CheckServer(error)) {
        Close();
        return false;
    }
    return true;
}

bool AthleteLibrary::Connect(const QString& location, QString& error) {
    ServerAddress address;
    if (!ServerAddress::Parse(location, address, error)) {
        path_ = QStringLiteral("postgresql://");  // the rest may hold what it refused
        error = Failure(error);
        return false;
    }
    path_ = address.Text();
    server_ = true;
    readOnly_ = false;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        error = Failure(QString::fromStdString(
            Tr("Messages", "PostgreSQL のドライバー (libqt6sql6-psql) がありません。")));
        return false;
    }
    {
        int connectSeconds = 0;
        if (watch_ != nullptr) {
            // Reached first within the watch's wait; libpq's own wait (2 s
            // at least) then backs it up for a server that froze just now.
            QString why;
            if (!ServerReach::Answers(address, *watch_, why)) {
                error = Failure(why);
                Close();
                return false;
            }
            connectSeconds = std::max(2, static_cast<int>((watch_->Left().count() + 999) / 1000));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
        address.ApplyTo(db, connectSeconds);
        if (!db.open()) {
            error = Failure(db.lastError().text().trimmed());
        } else if (watch_ != nullptr) {
            watch_->Attach(ServerReach::Socket(db));
        }
    }
    if (!error.isEmpty()) {
        Close();
        return false;
    }
    open_ = true;
    QString quiet;
    Exec(QStringLiteral("SET client_min_messages = WARNING"), quiet);
    return true;
}

bool AthleteLibrary::StoredVersion(int& version, QString& error) const {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const QStringList tables = db.tables();
    version = 0;
    if (tables.contains(QStringLiteral("library_info"))) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT value FROM library_info WHERE key = 'schema_version'")) ||
            !q.next()) {
            error = Failure(QString::fromStdString(Tr("Messages", "版の記録がありません。")));
            return false;
        }
        version = q.value(0).toInt();
    } else if (!tables.isEmpty()) {
        error = Failure(QString::fromStdString(Tr("Messages", "ライブラリのデータベースではありません。")));
        return false;
    }
    if (version > kSchemaVersion) {
        error = Failure(QString::fromStdString(TextCatalog::Arg(
            Tr("Messages", "このプログラムより新しい版 (%1) です。変更しません。"),
            std::to_string(version))));
        return false;
    }
    return true;
}

bool AthleteLibrary::Upgrade(int version, int& folded, QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    bool ok = true;
    if (version < 1) {
        for (const char* sql : kSchema) ok = ok && Exec(QString::fromLatin1(sql), error);
        ok = ok && Exec(QStringLiteral("INSERT INTO library_info (key, value) VALUES "
                                       "('schema_version', '1')"),
                        error);
    }
    if (version < 2 && !server_) {
        for (const char* sql : kSchema2) ok = ok && Exec(QString::fromLatin1(sql), error);
    }
    if (version < 3) {
        for (const char* sql : kSchema3) ok = ok && Exec(QString::fromLatin1(sql), error);
    }
    if (version < 4) {
        for (const char* sql : kSchema4) ok = ok && Exec(QString::fromLatin1(sql), error);
    }
    if (version < 5) {
        for (const char* sql : kSchema5) ok = ok && Exec(QString::fromLatin1(sql), error);
    }
    if (version < 6) {
        for (const char* sql : kSchema6) ok = ok && Exec(QString::fromLatin1(sql), error);
    }
    if (server_) {
        for (const char* sql : kServerOnly) ok = ok && Exec(QString::fromLatin1(sql), error);
    }
    QString why;
    if (ok && version >= 1 && !SeriesFolding::Fold(db, folded, why)) {
        ok = false;
        error = Failure(why);
    }
    return ok && Exec(QStringLiteral("UPDATE library_info SET value = '%1' WHERE key = "
                                     "'schema_version'")
                          .arg(kSchemaVersion),
                      error);
}

bool AthleteLibrary::Migrate(QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    int version = 0;
    if (!StoredVersion(version, error)) return false;
    if (version == kSchemaVersion) return true;
    if (readOnly_) {
        error = Failure(ReadOnlyText());
        return false;
    }
    // Folding removes records: the library as it was is kept beside it first.
    if (version >= 1 && !KeepCopy(version, error)) return false;
    // Forward migrations in one transaction; version 0 is a new file.
    if (!BeginWrite(db, error)) return false;
    int folded = 0;
    if (!Upgrade(version, folded, error) || !db.commit()) {
        if (error.isEmpty()) error = Failure(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

bool AthleteLibrary::CheckServer(QString& error) const {
    int version = 0;
    if (!StoredVersion(version, error)) return false;
    // A station never changes a club's schema: its owner sets it up.
    if (version == 0) {
        error = Failure(QString::fromStdString(Tr(
            "Messages", "サーバーにライブラリがまだありません。データベースの所有者が "
                        "brumotimer-cli library setup-server URI で作ってください。")));
        return false;
    }
    if (version != kSchemaVersion) {
        error = Failure(QString::fromStdString(TextCatalog::Arg(
            TextCatalog::Arg(Tr("Messages", "サーバーのライブラリの版 (%1) がこのプログラムの版 (%2) "
                                            "と違います。データベースの所有者が brumotimer-cli "
                                            "library setup-server URI で新しくしてください。"),
                             std::to_string(version)),
            std::to_string(kSchemaVersion))));
        return false;
    }
    return true;
}

bool AthleteLibrary::SetUpServer(const QString& location, int& folded, QString& database,
                                 QString& error) {
    folded = 0;
    error.clear();
    AthleteLibrary owner;
    if (!ServerAddress::IsServer(location)) {
        error = QString::fromStdString(Tr("Messages", "postgresql:// で始まるサーバーの場所を指定してください。"));
        return false;
    }
    if (!owner.Connect(location, error)) return false;
    QSqlDatabase db = QSqlDatabase::database(owner.connection_, false);
    if (!owner.BeginWrite(db, error)) return false;
    // Whoever sets it up at the same moment waits here, then finds it done.
    int version = 0;
    bool ok = owner.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSetUpLock), error) &&
              owner.StoredVersion(version, error);
    QString why;
    if (ok && version < kSchemaVersion) {
        ok = owner.Upgrade(version, folded, error);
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

QString AthleteLibrary::ServerGrants(const QString& database) {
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

bool AthleteLibrary::KeepCopy(int version, QString& error) const {
    const QFileInfo file(path_);
    const QString copy = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() +
                         QStringLiteral("-v%1-").arg(version) +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QStringLiteral(".sqlite");
    QString quoted = copy;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return Exec(QStringLiteral("VACUUM INTO '%1'").arg(quoted), error);
}

std::vector<SeriesFolding::Group> AthleteLibrary::Duplicates(QString& error) const {
    std::vector<SeriesFolding::Group> groups;
    QString why;
    if (!SeriesFolding::Scan(QSqlDatabase::database(connection_, false), groups, why)) {
        error = Failure(why);
    }
    return groups;
}

bool AthleteLibrary::SetReading(uint32_t subject, const QString& reading, QString& error) {
    if (readOnly_) {
        error = Failure(ReadOnlyText());
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE athletes SET reading = ? WHERE subject_number = ?"));
    q.addBindValue(Text(reading.trimmed()));
    q.addBindValue(static_cast<qlonglong>(subject));
    if (!q.exec()) {
        error = Failure(q.lastError());
        return false;
    }
    return q.numRowsAffected() == 1;
}

bool AthleteLibrary::Begin(QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!BeginWrite(db, error)) return false;
    inTransaction_ = true;
    return true;
}

bool AthleteLibrary::Commit(QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    inTransaction_ = false;
    if (db.commit()) return true;
    error = Failure(db.lastError());
    db.rollback();
    return false;
}

bool AthleteLibrary::Record(const ResultSet& series, const SeriesTerms& terms,
                            const QString& filePath, Recorded& outcome, QString& error) {
    if (!open_) {
        error = Failure(QString::fromStdString(Tr("Messages", "開かれていません。")));
        return false;
    }
    if (readOnly_) {
        error = Failure(ReadOnlyText());
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const bool own = !inTransaction_;
    if (own && !BeginWrite(db, error)) return false;
    auto fail = [&](const QSqlQuery& q) {
        error = Failure(q.lastError());
        if (own) db.rollback();
        return false;
    };
    const QString key = SeriesKey::Of(series);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM series WHERE id = ?"));
    q.addBindValue(key);
    if (!q.exec()) return fail(q);
    if (q.next()) {
        outcome = Recorded::kKnown;
        if (own) db.commit();
        return true;
    }
    const SeriesRow row = SeriesRow::Of(series, terms, filePath);
    // A new athlete starts with this series' name and weight.
    q.prepare(QStringLiteral(
        "INSERT INTO athletes (subject_number, name, name_cp932, weight_kg, latest_at) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (subject_number) DO NOTHING"));
    q.addBindValue(row.subject);
    q.addBindValue(row.name);
    q.addBindValue(row.nameHex);
    q.addBindValue(row.weightKg);
    q.addBindValue(row.startedAt);
    if (!q.exec()) return fail(q);
    q.prepare(QStringLiteral("INSERT INTO series (%1) VALUES (%2)")
                  .arg(QLatin1String(SeriesRow::Columns()), SeriesRow::Placeholders()));
    for (const QVariant& v : row.Values()) q.addBindValue(v);
    if (!q.exec()) return fail(q);
    QVariantList ids, positions, instants;
    for (size_t i = 0; i < series.instants.size(); ++i) {
        ids << key;
        positions << static_cast<qlonglong>(i);
        instants << static_cast<qlonglong>(series.instants[i]);
    }
    if (!series.instants.empty()) {
        q.prepare(QStringLiteral(
            "INSERT INTO instants (series_id, position, instant_us) VALUES (?, ?, ?)"));
        q.addBindValue(ids);
        q.addBindValue(positions);
        q.addBindValue(instants);
        if (!q.execBatch()) return fail(q);
    }
    if (!RefreshLatest(q, series.subjectNumber)) return fail(q);
    if (queueing_) {
        q.prepare(QStringLiteral("INSERT INTO outbox (series_id) VALUES (?)"));
        q.addBindValue(key);
        if (!q.exec()) return fail(q);
    }
    if (own && !db.commit()) {
        error = Failure(db.lastError());
        db.rollback();
        return false;
    }
    outcome = Recorded::kAdded;
    return true;
}

bool AthleteLibrary::RecordMany(const std::vector<Pending>& batch, std::vector<bool>& added,
                                std::vector<NameConflict>& conflicts, QString& error) {
    added.assign(batch.size(), false);
    conflicts.clear();
    if (!server_) {
        for (size_t i = 0; i < batch.size(); ++i) {
            const Pending& p = batch[i];
            AthleteRow there;
            uint32_t next = 0;
            const QString name = PersonName(p.series);
            const bool differs = Athlete(p.series.subjectNumber, there, next) && there.name != name;
            Recorded outcome{};
            if (!Record(p.series, p.terms, p.filePath, outcome, error)) return false;
            added[i] = outcome == Recorded::kAdded;
            if (differs) {
                conflicts.push_back({p.series.subjectNumber, there.name, name});
                QSqlQuery q(QSqlDatabase::database(connection_, false));
                q.prepare(QStringLiteral("UPDATE series SET conflict = 1 WHERE id = ?"));
                q.addBindValue(SeriesKey::Of(p.series));
                if (!q.exec() || !RefreshLatest(q, p.series.subjectNumber)) {
                    error = Failure(q.lastError());
                    return false;
                }
            }
        }
        return true;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!BeginWrite(db, error)) return false;
    std::vector<ServerBatch::Item> items;
    items.reserve(batch.size());
    for (const Pending& p : batch) {
        const uint32_t written = p.series.GetJumpCount() * 2;
        items.push_back({SeriesRow::Of(p.series, p.terms, p.filePath),
                         std::vector<uint32_t>(p.series.instants.begin(), p.series.instants.begin() + written)});
    }
    QString why;
    QStringList subjects;
    bool ok = ServerBatch::Record(db, items, added, conflicts, why);
    for (size_t i = 0; ok && i < items.size(); ++i) {
        const QString n = QString::number(items[i].row.subject);
        if (added[i] && !subjects.contains(n)) subjects << n;
    }
    QSqlQuery q(db);
    if (ok && !subjects.isEmpty() && !RefreshLatestOnServer(q, subjects)) {
        ok = false;
        why = q.lastError().text();
    }
    if (!ok || !db.commit()) {
        error = Failure(ok ? db.lastError().text() : why);
        db.rollback();
        added.assign(batch.size(), false);
        conflicts.clear();
        return false;
    }
    return true;
}

bool AthleteLibrary::RefreshLatestOnServer(QSqlQuery& q, const QStringList& subjects) {
    const QString now = QDateTime::currentDateTime().addDays(1).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString newest = QStringLiteral(
        "(SELECT s.%1 FROM series s WHERE s.subject_number = athletes.subject_number "
        "AND s.conflict = 0 AND s.started_at <= ? ORDER BY s.started_at DESC, s.recorded_at DESC "
        "LIMIT 1)");
    q.prepare(QStringLiteral("UPDATE athletes SET weight_kg = COALESCE(%1, weight_kg), "
                             "latest_at = COALESCE(%2, latest_at) "
                             "WHERE subject_number = ANY(CAST(? AS bigint[]))")
                  .arg(newest.arg(QStringLiteral("weight_kg")), newest.arg(QStringLiteral("started_at"))));
    q.addBindValue(now);
    q.addBindValue(now);
    q.addBindValue(ServerBatch::NumberArray(subjects));
    return q.exec();
}

bool AthleteLibrary::RefreshLatest(QSqlQuery& q, uint32_t subject) {
    // The athlete's latest name and weight are those of the newest series
    // the library holds, recomputed from all of them: a series dated in
    // the future (a crafted file, a wrong clock) is not the newest, and a
    // series without a name never blanks the athlete's.
    const QString now = QDateTime::currentDateTime().addDays(1).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString newest = QStringLiteral(
        "(SELECT s.%1 FROM series s WHERE s.subject_number = athletes.subject_number "
        "AND s.conflict = 0 AND s.started_at <= ? %2 ORDER BY s.started_at DESC, s.recorded_at DESC "
        "LIMIT 1)");
    const QString named = QStringLiteral("AND s.name <> ''");
    // On a club's server a name is the first one recorded; a station may
    // keep only the latest weight and date there.
    if (server_) return RefreshLatestOnServer(q, {QString::number(subject)});
    q.prepare(QStringLiteral("UPDATE athletes SET name = COALESCE(%1, name), "
                             "name_cp932 = COALESCE(%2, name_cp932), "
                             "weight_kg = COALESCE(%3, weight_kg), "
                             "latest_at = COALESCE(%4, latest_at) WHERE subject_number = ?")
                  .arg(newest.arg(QStringLiteral("name"), named),
                       newest.arg(QStringLiteral("name_cp932"), named),
                       newest.arg(QStringLiteral("weight_kg"), QString()),
                       newest.arg(QStringLiteral("started_at"), QString())));
    for (int i = 0; i < 4; ++i) q.addBindValue(now);
    q.addBindValue(static_cast<qlonglong>(subject));
    return q.exec();
}

std::vector<AthleteRow> AthleteLibrary::Athletes(QString& error) const {
    return AthleteRows(QStringLiteral(
                           // Counted from the index on (subject_number, started_at) alone.
                           "SELECT a.subject_number, a.name, a.weight_kg, c.n, c.last, a.reading "
                           "FROM athletes a LEFT JOIN (SELECT subject_number, COUNT(*) AS n, "
                           "MAX(started_at) AS last FROM series WHERE conflict = 0 GROUP BY "
                           "subject_number) c ON c.subject_number = a.subject_number "
                           "ORDER BY a.subject_number"),
                       error);
}

std::vector<AthleteRow> AthleteLibrary::AthletesOnly(QString& error) const {
    return AthleteRows(QStringLiteral("SELECT subject_number, name, weight_kg, 0, latest_at, reading "
                                      "FROM athletes ORDER BY subject_number"),
                       error);
}

std::vector<AthleteRow> AthleteLibrary::AthleteRows(const QString& sql, QString& error) const {
    std::vector<AthleteRow> rows;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        error = Failure(q.lastError());
        return rows;
    }
    while (q.next()) {
        AthleteRow r;
        r.subjectNumber = static_cast<uint32_t>(q.value(0).toLongLong());
        r.name = q.value(1).toString();
        r.weightKg = q.value(2).toDouble();
        r.seriesCount = q.value(3).toInt();
        r.lastSeries = q.value(4).toString();
        r.reading = q.value(5).toString();
        rows.push_back(r);
    }
    return rows;
}

bool AthleteLibrary::Athlete(uint32_t subject, AthleteRow& row, uint32_t& nextTrial) const {
    if (!open_) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral(
        "SELECT a.name, a.weight_kg, COUNT(s.id), MAX(s.started_at), MAX(s.trial) FROM athletes a "
        "LEFT JOIN series s ON s.subject_number = a.subject_number AND s.conflict = 0 "
        "WHERE a.subject_number = ? "
        "GROUP BY a.name, a.weight_kg"));
    q.addBindValue(static_cast<qlonglong>(subject));
    if (!q.exec() || !q.next()) return false;
    row.subjectNumber = subject;
    row.name = q.value(0).toString();
    row.weightKg = q.value(1).toDouble();
    row.seriesCount = q.value(2).toInt();
    row.lastSeries = q.value(3).toString();
    nextTrial = static_cast<uint32_t>(q.value(4).toLongLong()) + 1;
    return true;
}

bool AthleteLibrary::Export(const QString& path, QString& error) const {
    // The copy's name is what is wrong, not this library: said by its name.
    if (const int target = RegularFile::CheckTarget(QFile::encodeName(path).toStdString()); target != 0) {
        error = path + QStringLiteral(": ") + QString::fromStdString(ErrorNumberText::Reason(target));
        return false;
    }
    if (QFileInfo::exists(path)) {
        error = Failure(path + QString::fromStdString(Tr("Messages", " は既にあります。")));
        return false;
    }
    if (server_) {
        // A server's library is carried as an embedded file: every series
        // recorded into a new one.
        AthleteLibrary copy;
        int added = 0;
        std::vector<uint32_t> conflicts;
        return copy.Open(path, error) && copy.MergeFrom(*this, added, conflicts, error);
    }
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (!Exec(QStringLiteral("VACUUM INTO '%1'").arg(quoted), error)) return false;
    AthleteLibrary copy;
    copy.freshId_ = true;  // its logs are never taken for this library's
    return copy.Open(path, error, Create::kNo) && copy.Name(error, true);
}

bool AthleteLibrary::Merge(const QString& path, int& added, std::vector<uint32_t>& conflicts,
                           QString& error) {
    added = 0;
    conflicts.clear();
    AthleteLibrary other;
    if (!other.Open(path, error)) return false;
    return MergeFrom(other, added, conflicts, error);
}

bool AthleteLibrary::MergeFrom(const AthleteLibrary& other, int& added,
                               std::vector<uint32_t>& conflicts, QString& error) {
    added = 0;
    conflicts.clear();
    if (readOnly_) {
        error = Failure(ReadOnlyText());
        return false;
    }
    QSqlDatabase theirs = QSqlDatabase::database(other.connection_, false);
    QSqlDatabase ours = QSqlDatabase::database(connection_, false);
    // Their athletes whose number is another name here are conflicts.
    QSqlQuery a(theirs);
    if (!a.exec(QStringLiteral("SELECT subject_number, name FROM athletes"))) {
        error = other.Failure(a.lastError());
        return false;
    }
    QSqlQuery mine(ours);
    mine.prepare(QStringLiteral("SELECT name FROM athletes WHERE subject_number = ?"));
    while (a.next()) {
        mine.addBindValue(a.value(0));
        if (mine.exec() && mine.next() && mine.value(0).toString() != a.value(1).toString()) {
            conflicts.push_back(static_cast<uint32_t>(a.value(0).toLongLong()));
        }
    }
    // Their series, rebuilt and recorded as any series is: keys decide.
    QSqlQuery s(theirs);
    if (!s.exec(QStringLiteral("SELECT id, subject_number FROM series ORDER BY started_at"))) {
        error = other.Failure(s.lastError());
        return false;
    }
    if (!Begin(error)) return false;
    while (s.next()) {
        const uint32_t subject = static_cast<uint32_t>(s.value(1).toLongLong());
        if (std::find(conflicts.begin(), conflicts.end(), subject) != conflicts.end()) continue;
        ResultSet series;
        SeriesTerms terms;
        QString file;
        Recorded outcome{};
        if (!other.Read(s.value(0).toString(), series, terms, file, error) ||
            !Record(series, terms, file, outcome, error)) {
            QSqlDatabase::database(connection_, false).rollback();
            inTransaction_ = false;
            return false;
        }
        if (outcome == Recorded::kAdded) ++added;
    }
    return Commit(error);
}

std::vector<TrendPoint> AthleteLibrary::Trend(const std::vector<HistoryRow>& rows, JumpType type) {
    std::vector<TrendPoint> points;
    const bool rebound = JumpTypes::Rebound(type);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->kind != type) continue;
        const uint32_t jumps = rebound ? it->rjJumps : it->jumps;
        if (jumps == 0) continue;  // nothing measured to draw
        const QDateTime when =
            QDateTime::fromString(it->startedAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        TrendPoint q;
        q.msecs = when.toMSecsSinceEpoch();
        q.dayMsecs = QDateTime(when.date(), QTime(0, 0)).toMSecsSinceEpoch();
        q.jumps = jumps;
        q.best = rebound ? it->bestRj : it->bestHeightCm;
        q.mean = rebound ? it->meanRj : it->meanHeightCm;
        q.spread = rebound ? it->spreadRj : it->spreadHeightCm;
        points.push_back(q);
    }
    return points;
}

JumpType AthleteLibrary::NewestType(const std::vector<HistoryRow>& rows) {
    return rows.empty() ? JumpType::kCmj : rows.front().kind;
}

bool AthleteLibrary::Read(const QString& key, ResultSet& series, SeriesTerms& terms,
                          QString& filePath, QString& error) const {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery s(db);
    s.prepare(QStringLiteral(
        "SELECT subject_number, started_at, trial, name_cp932, weight_kg, jumps_per_set, "
        "unweight_ms, file_path, name, mode, breaks, session_id, kind, drop_cm, test_seconds, drops "
        "FROM series WHERE id = ?"));
    s.addBindValue(key);
    if (!s.exec() || !s.next()) {
        error = Failure(s.lastError().isValid() ? s.lastError().text() : key);
        return false;
    }
    series = ResultSet();
    StartTime::ParseIso(s.value(1).toString().toStdString(), series.startTime);
    series.subjectNumber = static_cast<uint32_t>(s.value(0).toLongLong());
    series.trialNumber = static_cast<uint32_t>(s.value(2).toLongLong());
    const QByteArray name = QByteArray::fromHex(s.value(3).toString().toLatin1());
    series.subjectName.assign(name.constData(), static_cast<size_t>(name.size()));
    if (const QString whole = s.value(8).toString(); whole != ReadName(series.subjectName)) {
        series.personName = whole.toStdString();
    }
    series.subjectWeightKg = static_cast<float>(s.value(4).toDouble());
    terms = SeriesTerms{static_cast<uint32_t>(s.value(5).toLongLong()),
                        static_cast<uint32_t>(s.value(6).toLongLong()),
                        s.value(11).toString().toStdString()};
    filePath = s.value(7).toString();
    series.rebound = s.value(9).toString() == QStringLiteral("rebound");
    series.type = JumpTypes::Parse(s.value(12).toString().toStdString()).value_or(JumpType::kCmj);
    series.breaks = SeriesRow::Numbers(s.value(10).toString());
    series.dropCm = static_cast<uint32_t>(s.value(13).toLongLong());
    series.testSeconds = static_cast<uint32_t>(s.value(14).toLongLong());
    series.drops = SeriesRow::Numbers(s.value(15).toString());
    QSqlQuery i(db);
    i.prepare(QStringLiteral("SELECT instant_us FROM instants WHERE series_id = ? ORDER BY position"));
    i.addBindValue(key);
    if (!i.exec()) {
        error = Failure(i.lastError());
        return false;
    }
    while (i.next()) series.instants.push_back(static_cast<uint32_t>(i.value(0).toLongLong()));
    return true;
}

std::vector<QString> AthleteLibrary::Queued(QString& error) const {
    std::vector<QString> keys;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT o.series_id FROM outbox o JOIN series s ON s.id = o.series_id "
                               "ORDER BY s.started_at, o.series_id"))) {
        error = Failure(q.lastError());
        return keys;
    }
    while (q.next()) keys.push_back(q.value(0).toString());
    return keys;
}

int AthleteLibrary::QueuedCount() const {
    if (!open_) return 0;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")) || !q.next()) return 0;
    return q.value(0).toInt();
}

bool AthleteLibrary::Sent(const QString& key, QString& error) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("DELETE FROM outbox WHERE series_id = ?"));
    q.addBindValue(key);
    if (q.exec()) return true;
    error = Failure(q.lastError());
    return false;
}

std::vector<AthleteLibrary::Held> AthleteLibrary::Keys(QString& error) const {
    std::vector<Held> keys;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, subject_number, started_at FROM series ORDER BY started_at, id"))) {
        error = Failure(q.lastError());
        return keys;
    }
    while (q.next()) {
        keys.push_back({q.value(0).toString(), static_cast<uint32_t>(q.value(1).toLongLong()),
                        q.value(2).toString()});
    }
    return keys;
}

bool AthleteLibrary::TakeAthletes(const std::vector<AthleteRow>& club, QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!BeginWrite(db, error)) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO athletes (subject_number, name, name_cp932, weight_kg, latest_at, reading) "
        "VALUES (?, ?, '', ?, ?, ?) ON CONFLICT (subject_number) DO UPDATE SET name = excluded.name, "
        "weight_kg = excluded.weight_kg, reading = excluded.reading "
        // Unchanged athletes are not written again (taken at every send).
        "WHERE name IS NOT excluded.name OR weight_kg IS NOT excluded.weight_kg "
        "OR reading IS NOT excluded.reading"));
    for (const AthleteRow& a : club) {
        q.addBindValue(static_cast<qlonglong>(a.subjectNumber));
        q.addBindValue(Text(a.name));
        q.addBindValue(a.weightKg);
        q.addBindValue(Text(a.lastSeries));
        q.addBindValue(Text(a.reading));
        if (!q.exec()) {
            error = Failure(q.lastError());
            db.rollback();
            return false;
        }
    }
    QSqlQuery taken(db);
    taken.prepare(QStringLiteral("INSERT INTO library_info (key, value) VALUES ('athletes_taken_at', ?) "
                                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    taken.addBindValue(QString::number(QDateTime::currentSecsSinceEpoch()));
    if (taken.exec() && db.commit()) return true;
    error = Failure(taken.lastError().isValid() ? taken.lastError().text() : db.lastError().text());
    db.rollback();
    return false;
}

qint64 AthleteLibrary::AthletesTakenAt() const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT value FROM library_info WHERE key = 'athletes_taken_at'")) ||
        !q.next()) {
        return 0;
    }
    return q.value(0).toLongLong();
}

std::vector<ConflictRow> AthleteLibrary::Conflicts(QString& error) const {
    std::vector<ConflictRow> rows;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral(
            "SELECT s.id, s.subject_number, a.name, s.name, s.started_at, s.station FROM series s "
            "JOIN athletes a ON a.subject_number = s.subject_number WHERE s.conflict = 1 "
            "ORDER BY s.started_at, s.id"))) {
        error = Failure(q.lastError());
        return rows;
    }
    while (q.next()) {
        rows.push_back({q.value(0).toString(), static_cast<uint32_t>(q.value(1).toLongLong()),
                        q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                        q.value(5).toString()});
    }
    return rows;
}

bool AthleteLibrary::Settle(uint32_t subject, const QString& keepName, uint32_t renumber,
                            int& settled, QString& error) {
    settled = 0;
    error.clear();
    std::vector<ConflictRow> theirs;
    for (const ConflictRow& c : Conflicts(error)) {
        if (c.subject == subject) theirs.push_back(c);
    }
    if (!error.isEmpty()) return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!BeginWrite(db, error)) return false;
    QSqlQuery q(db);
    auto fail = [&](const QString& why) {
        error = Failure(why);
        db.rollback();
        return false;
    };
    if (!keepName.isEmpty()) {
        q.prepare(QStringLiteral("UPDATE athletes SET name = ? WHERE subject_number = ?"));
        q.addBindValue(keepName);
        q.addBindValue(static_cast<qlonglong>(subject));
        if (!q.exec()) return fail(q.lastError().text());
        q.prepare(QStringLiteral("UPDATE series SET conflict = 0 WHERE subject_number = ?"));
        q.addBindValue(static_cast<qlonglong>(subject));
        if (!q.exec()) return fail(q.lastError().text());
        settled = static_cast<int>(theirs.size());
        return db.commit() || fail(db.lastError().text());
    }
    for (const ConflictRow& c : theirs) {
        ResultSet series;
        SeriesTerms terms;
        QString file;
        if (!Read(c.key, series, terms, file, error)) return fail(error);
        series.subjectNumber = renumber;
        const QString key = SeriesKey::Of(series);
        // The number they move to is theirs, or nobody's yet.
        q.prepare(QStringLiteral(
            "INSERT INTO athletes (subject_number, name, name_cp932, weight_kg, latest_at) "
            "SELECT ?, name, name_cp932, weight_kg, started_at FROM series WHERE id = ? "
            "ON CONFLICT (subject_number) DO NOTHING"));
        q.addBindValue(static_cast<qlonglong>(renumber));
        q.addBindValue(c.key);
        if (!q.exec()) return fail(q.lastError().text());
        AthleteRow there;
        uint32_t next = 0;
        if (!Athlete(renumber, there, next) || there.name != c.seriesName) {
            return fail(QString::fromStdString(TextCatalog::Arg(
                Tr("Messages", "番号 %1 は別の選手です。"), std::to_string(renumber))));
        }
        q.prepare(QStringLiteral(
            "INSERT INTO series (%1) SELECT CAST(? AS TEXT), CAST(? AS BIGINT), started_at, trial, name, "
            "name_cp932, weight_kg, jumps_per_set, unweight_ms, file_path, file_hash, recorded_at, "
            "mode, breaks, kind, station, 0, session_id, drop_cm, test_seconds, drops FROM series "
            "WHERE id = ? "
            "ON CONFLICT (id) DO NOTHING")
                      .arg(QLatin1String(SeriesRow::Columns())));
        q.addBindValue(key);
        q.addBindValue(static_cast<qlonglong>(renumber));
        q.addBindValue(c.key);
        if (!q.exec()) return fail(q.lastError().text());
        // The same measurement may be there under the new number already.
        q.prepare(QStringLiteral("SELECT 1 FROM instants WHERE series_id = ?"));
        q.addBindValue(key);
        if (!q.exec()) return fail(q.lastError().text());
        const bool movedBefore = q.next();
        if (movedBefore) {
            q.prepare(QStringLiteral("DELETE FROM instants WHERE series_id = ?"));
            q.addBindValue(c.key);
        } else {
            q.prepare(QStringLiteral("UPDATE instants SET series_id = CAST(? AS TEXT) WHERE series_id = ?"));
            q.addBindValue(key);
            q.addBindValue(c.key);
        }
        if (!q.exec()) return fail(q.lastError().text());
        q.prepare(QStringLiteral("DELETE FROM series WHERE id = ?"));
        q.addBindValue(c.key);
        if (!q.exec()) return fail(q.lastError().text());
        ++settled;
    }
    if (!RefreshLatest(q, renumber)) return fail(q.lastError().text());
    return db.commit() || fail(db.lastError().text());
}

QStringList AthleteLibrary::Integrity(QString& error) const {
    QStringList found;
    if (server_) return found;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        error = Failure(q.lastError());
        return found;
    }
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QStringLiteral("ok")) found << line;
    }
    return found;
}

std::vector<RecordedFile> AthleteLibrary::Check(QString& error) const {
    std::vector<RecordedFile> files;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral(
            "SELECT file_path, file_hash FROM series WHERE file_path <> '' ORDER BY file_path"))) {
        error = Failure(q.lastError());
        return files;
    }
    while (q.next()) {
        RecordedFile f;
        f.path = q.value(0).toString();
        const QString now = SeriesRow::FileHash(f.path);
        f.state = now.isEmpty() ? RecordedFile::kMissing
                  : now == q.value(1).toString() ? RecordedFile::kUnchanged
                                                  : RecordedFile::kChanged;
        files.push_back(f);
    }
    return files;
}

std::vector<HistoryRow> AthleteLibrary::History(uint32_t subject, QString& error) const {
    std::vector<HistoryRow> rows;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT id, started_at, trial, weight_kg, file_path, kind, breaks, session_id, drop_cm, "
        "test_seconds, drops FROM series WHERE subject_number = ? AND conflict = 0 "
        "ORDER BY started_at DESC, id"));
    q.addBindValue(static_cast<qlonglong>(subject));
    if (!q.exec()) {
        error = Failure(q.lastError());
        return rows;
    }
    QHash<QString, size_t> byKey;
    std::vector<ResultSet> measured;
    while (q.next()) {
        HistoryRow r;
        r.key = q.value(0).toString();
        r.startedAt = q.value(1).toString();
        r.trialNumber = static_cast<uint32_t>(q.value(2).toLongLong());
        r.weightKg = q.value(3).toDouble();
        r.filePath = q.value(4).toString();
        r.kind = JumpTypes::Parse(q.value(5).toString().toStdString()).value_or(JumpType::kCmj);
        r.session = q.value(7).toString();
        r.dropCm = static_cast<uint32_t>(q.value(8).toLongLong());
        r.testSeconds = static_cast<uint32_t>(q.value(9).toLongLong());
        byKey.insert(r.key, rows.size());
        rows.push_back(r);
        ResultSet stored;
        stored.type = r.kind;
        stored.dropCm = r.dropCm;
        stored.testSeconds = r.testSeconds;
        stored.breaks = SeriesRow::Numbers(q.value(6).toString());
        stored.drops = SeriesRow::Numbers(q.value(10).toString());
        measured.push_back(std::move(stored));
    }
    // The heights from the instants, by the station's own arithmetic.
    q.prepare(QStringLiteral(
        "SELECT i.series_id, i.instant_us FROM instants i JOIN series s ON s.id = i.series_id "
        "WHERE s.subject_number = ? ORDER BY i.series_id, i.position"));
    q.addBindValue(static_cast<qlonglong>(subject));
    if (!q.exec()) {
        error = Failure(q.lastError());
        return {};
    }
    while (q.next()) {
        const auto it = byKey.constFind(q.value(0).toString());
        if (it == byKey.constEnd()) continue;
        measured[*it].instants.push_back(static_cast<uint32_t>(q.value(1).toLongLong()));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SeriesStatistics statistics;
        int32_t code = 0;
        rows[i].jumps = measured[i].GetJumpCount();
        if (rows[i].jumps >= 1 &&
            SeriesStatistics::Compute(measured[i], PowerFormula::kNone, statistics, code)) {
            rows[i].meanHeightCm = statistics.height.mean * 100.0;
            rows[i].bestHeightCm = statistics.height.maximum * 100.0;
            rows[i].spreadHeightCm = statistics.height.standardDeviation * 100.0;
        }
        IndexOfJumps(measured[i], rows[i]);
    }
    return rows;
}

}  // namespace brumo
