// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/AthleteLibrary.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <algorithm>

#include "core/JumpType.h"
#include "library/LibraryHistory.h"
#include "library/LibraryLog.h"
#include "library/LibrarySchema.h"
#include "library/LibraryTime.h"
#include "library/SeriesKey.h"
#include "library/SeriesRow.h"
#include "library/ServerAddress.h"
#include "library/ServerBatch.h"
#include "library/ServerReach.h"
#include "library/ServerWatch.h"
#include "library/SqliteSidecars.h"
#include "library/WalLedger.h"
#include "platform/Cp932.h"
#include "platform/ErrorNumberText.h"
#include "platform/RegularFile.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

QString ReadName(const std::string& cp932) {
    return QString::fromStdString(Cp932::Show(cp932));
}

}  // namespace

QString AthleteLibrary::PersonName(const ResultSet& series) {
    return series.personName.empty() ? ReadName(series.subjectName)
                                     : QString::fromStdString(series.personName);
}

QString AthleteLibrary::Text(const QString& text) {
    // A null QString binds as SQL NULL; the columns hold empty texts instead.
    return text.isNull() ? QStringLiteral("") : text;
}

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
    const QString why =
        !what.trimmed().isEmpty()
            ? what
            : QString::fromStdString(server_ ? Tr("Messages", "サーバーとの接続が切れました。")
                                             : Tr("Messages", "理由は分かりません。"));
    return QString::fromStdString(Tr("Messages", "ライブラリ\r\n(")) + path_ +
           QString::fromStdString(Tr("Messages", ")\r\nを使えません: ")) + why;
}

QString AthleteLibrary::Failure(const QSqlError& e) const {
    // The server's "insufficient privilege": the account was not granted
    // this change (a station's role sets no reading, renames no one).
    if (server_ && e.nativeErrorCode() == QStringLiteral("42501")) {
        return Failure(QString::fromStdString(Tr("Messages",
                                                 "このアカウントには許されていない変更です。クラブ"
                                                 "のサーバーの管理者が権限を与えます。")));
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
            error =
                Failure(QString::fromStdString(ErrorNumberText::Reason(reason)) +
                        QStringLiteral(" (") + WalLedger::PathOf(location) + QStringLiteral(")"));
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
                error = Failure(SqliteSidecars::Said(location) +
                                (why.isEmpty() ? QString() : QStringLiteral(" ") + why));
                return false;
            }
            notice_ = SqliteSidecars::Said(location, movedTo);
        }
        alone = !SqliteSidecars::InUse(location);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(location);
        db.setConnectOptions(readOnly_
                                 ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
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
            readOnlyFolder_ ? Tr("Messages",
                                 "フォルダーが読み取り専用で、ほかのプログラムがファイルを変えられ"
                                 "るため、ここでは読めません。")
                            : Tr("Messages", "ライブラリのデータベースではありません。")));
        Close();
        return false;
    }
    held_ = SqliteSidecars::Opened(location);
    // A file that is no library or one of a newer version is left as it
    // is: nothing, not even the log's start, is written into it.
    int version = 0;
    if (!LibrarySchema(*this).StoredVersion(version, error)) {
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
    if (!LibrarySchema(*this).Migrate(error) || (!readOnly_ && !Name(error))) {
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
                                      ? Tr("Messages",
                                           "フォルダーが読み取り専用です: 記録は保留の一覧に入り、"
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
    q.prepare(
        QStringLiteral("INSERT INTO library_info (key, value) VALUES (?, ?) "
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
    if (!LibrarySchema(*this).CheckServer(error)) {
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
                         std::vector<uint32_t>(p.series.instants.begin(),
                                               p.series.instants.begin() + written)});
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

bool AthleteLibrary::RefreshLatestOnServer(QSqlQuery& q, const QStringList& subjects) const {
    const QString now = LibraryTime::Text(QDateTime::currentDateTime().addDays(1));
    const QString newest = QStringLiteral(
        "(SELECT s.%1 FROM series s WHERE s.subject_number = athletes.subject_number "
        "AND s.conflict = 0 AND s.started_at <= ? ORDER BY s.started_at DESC, s.recorded_at DESC "
        "LIMIT 1)");
    q.prepare(QStringLiteral("UPDATE athletes SET weight_kg = COALESCE(%1, weight_kg), "
                             "latest_at = COALESCE(%2, latest_at) "
                             "WHERE subject_number = ANY(CAST(? AS bigint[]))")
                  .arg(newest.arg(QStringLiteral("weight_kg")),
                       newest.arg(QStringLiteral("started_at"))));
    q.addBindValue(now);
    q.addBindValue(now);
    q.addBindValue(ServerBatch::NumberArray(subjects));
    return q.exec();
}

bool AthleteLibrary::RefreshLatest(QSqlQuery& q, uint32_t subject) const {
    // The athlete's latest name and weight are those of the newest series
    // the library holds, recomputed from all of them: a series dated in
    // the future (a crafted file, a wrong clock) is not the newest, and a
    // series without a name never blanks the athlete's.
    const QString now = LibraryTime::Text(QDateTime::currentDateTime().addDays(1));
    const QString newest = QStringLiteral(
        "(SELECT s.%1 FROM series s WHERE s.subject_number = athletes.subject_number "
        "AND s.conflict = 0 AND s.started_at <= ? %2 ORDER BY s.started_at DESC, s.recorded_at "
        "DESC "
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
    return AthleteRows(
        QStringLiteral("SELECT subject_number, name, weight_kg, 0, latest_at, reading "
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
    if (const int target = RegularFile::CheckTarget(QFile::encodeName(path).toStdString());
        target != 0) {
        error =
            path + QStringLiteral(": ") + QString::fromStdString(ErrorNumberText::Reason(target));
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

bool AthleteLibrary::Read(const QString& key, ResultSet& series, SeriesTerms& terms,
                          QString& filePath, QString& error) const {
    return LibraryHistory(*this).Read(key, series, terms, filePath, error);
}

std::vector<HistoryRow> AthleteLibrary::History(uint32_t subject, QString& error) const {
    return LibraryHistory(*this).Of(subject, error);
}

}  // namespace brumo
