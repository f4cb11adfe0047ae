// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryOutbox.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace brumo {

// Reads and clears the library's queue of series to send, lists the keys it holds, and takes over
// a list of athletes from elsewhere. A key from Queued stays in the outbox until Sent deletes it,
// so an interrupted round finds it again. The queries run on the library's own named connection,
// looked up without opening it. An empty list can also mean a failed query, which only the error
// text tells apart.
std::vector<QString> LibraryOutbox::Queued(QString& error) const {
    std::vector<QString> keys;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    if (!q.exec(
            QStringLiteral("SELECT o.series_id FROM outbox o JOIN series s ON s.id = o.series_id "
                           "ORDER BY s.started_at, o.series_id"))) {
        error = library_.Failure(q.lastError());
        return keys;
    }
    while (q.next()) keys.push_back(q.value(0).toString());
    return keys;
}

// Cannot report a failure: a closed library or a failed query gives 0, just as an empty queue
// does.
int LibraryOutbox::QueuedCount() const {
    if (!library_.open_) return 0;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")) || !q.next()) return 0;
    return q.value(0).toInt();
}

// Deleting a key that is not queued succeeds as well, so a repeated call does no harm.
bool LibraryOutbox::Sent(const QString& key, QString& error) const {
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(QStringLiteral("DELETE FROM outbox WHERE series_id = ?"));
    q.addBindValue(key);
    if (q.exec()) return true;
    error = library_.Failure(q.lastError());
    return false;
}

// Lists every series, including those in conflict that LibraryHistory::Of leaves out.
std::vector<LibraryOutbox::Held> LibraryOutbox::Keys(QString& error) const {
    std::vector<Held> keys;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT id, subject_number, started_at FROM series ORDER BY started_at, id"))) {
        error = library_.Failure(q.lastError());
        return keys;
    }
    while (q.next()) {
        keys.push_back({q.value(0).toString(), static_cast<uint32_t>(q.value(1).toLongLong()),
                        q.value(2).toString()});
    }
    return keys;
}

// The athletes and the time they were taken are written in one transaction, so a failure at any
// row leaves the earlier state. Athletes missing from the list are not removed.
bool LibraryOutbox::TakeAthletes(const std::vector<AthleteRow>& club, QString& error) const {
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    if (!library_.BeginWrite(db, error)) return false;
    QSqlQuery q(db);
    // On an update name_cp932 and latest_at keep their stored values; only a new athlete gets them
    // from here. IS NOT also compares nulls, where <> would give null and skip the change.
    q.prepare(QStringLiteral(
        "INSERT INTO athletes (subject_number, name, name_cp932, weight_kg, latest_at, reading) "
        "VALUES (?, ?, '', ?, ?, ?) ON CONFLICT (subject_number) DO UPDATE SET name = "
        "excluded.name, "
        "weight_kg = excluded.weight_kg, reading = excluded.reading "
        // Unchanged athletes are not written again (taken at every send).
        "WHERE name IS NOT excluded.name OR weight_kg IS NOT excluded.weight_kg "
        "OR reading IS NOT excluded.reading"));
    for (const AthleteRow& a : club) {
        q.addBindValue(static_cast<qlonglong>(a.subjectNumber));
        q.addBindValue(library_.Text(a.name));
        q.addBindValue(a.weightKg);
        q.addBindValue(library_.Text(a.lastSeries));
        q.addBindValue(library_.Text(a.reading));
        if (!q.exec()) {
            error = library_.Failure(q.lastError());
            db.rollback();
            return false;
        }
    }
    // Written even if no athlete changed, so it tells when the list was last taken, not when it
    // last differed.
    QSqlQuery taken(db);
    taken.prepare(
        QStringLiteral("INSERT INTO library_info (key, value) VALUES ('athletes_taken_at', ?) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    taken.addBindValue(QString::number(QDateTime::currentSecsSinceEpoch()));
    if (taken.exec() && db.commit()) return true;
    // When the statement itself has no error, it was the commit that failed, and its reason is on
    // the connection.
    error = library_.Failure(taken.lastError().isValid() ? taken.lastError().text()
                                                         : db.lastError().text());
    db.rollback();
    return false;
}

// In seconds since the epoch, as TakeAthletes stores it; 0 stands both for never taken and for a
// failed query.
qint64 LibraryOutbox::AthletesTakenAt() const {
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    if (!q.exec(QStringLiteral("SELECT value FROM library_info WHERE key = 'athletes_taken_at'")) ||
        !q.next()) {
        return 0;
    }
    return q.value(0).toLongLong();
}

}  // namespace brumo
