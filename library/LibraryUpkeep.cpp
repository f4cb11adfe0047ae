// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryUpkeep.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "library/SeriesKey.h"
#include "library/SeriesRow.h"
#include "platform/TextCatalog.h"

namespace brumo {

// Runs a library's upkeep queries on the connection it already has, fetched by name without asking
// Qt to open it. The methods that return lists report failure only through `error`, so a caller
// starts with it empty to tell "nothing found" from "query failed". `Settle` takes its work from
// `Conflicts` and does all its writing in one transaction, while `Duplicates` leaves the comparing
// to `SeriesFolding` and changes nothing.
std::vector<SeriesFolding::Group> LibraryUpkeep::Duplicates(QString& error) const {
    std::vector<SeriesFolding::Group> groups;
    QString why;
    if (!SeriesFolding::Scan(QSqlDatabase::database(library_.connection_, false), groups, why)) {
        error = library_.Failure(why);
    }
    return groups;
}

bool LibraryUpkeep::SetReading(uint32_t subject, const QString& reading, QString& error) const {
    if (library_.readOnly_) {
        error = library_.Failure(library_.ReadOnlyText());
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(QStringLiteral("UPDATE athletes SET reading = ? WHERE subject_number = ?"));
    q.addBindValue(library_.Text(reading.trimmed()));
    q.addBindValue(static_cast<qlonglong>(subject));
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
        return false;
    }
    // An unknown number updates no row, which is no SQL error: the result is false and `error`
    // stays as it was.
    return q.numRowsAffected() == 1;
}

std::vector<ConflictRow> LibraryUpkeep::Conflicts(QString& error) const {
    std::vector<ConflictRow> rows;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    // The inner join leaves out a series whose number has no athlete row. Start times are text
    // with the year first, so sorting them as text puts the oldest first, and the id settles ties.
    if (!q.exec(QStringLiteral(
            "SELECT s.id, s.subject_number, a.name, s.name, s.started_at, s.station FROM series s "
            "JOIN athletes a ON a.subject_number = s.subject_number WHERE s.conflict = 1 "
            "ORDER BY s.started_at, s.id"))) {
        error = library_.Failure(q.lastError());
        return rows;
    }
    while (q.next()) {
        rows.push_back({q.value(0).toString(), static_cast<uint32_t>(q.value(1).toLongLong()),
                        q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                        q.value(5).toString()});
    }
    return rows;
}

// A non-empty `keepName` chooses the first way and `renumber` is then ignored; otherwise each
// conflicting series is rebuilt under `renumber`. `settled` means something only when the result
// is true, since a failure late in the loop rolls back series already counted.
bool LibraryUpkeep::Settle(uint32_t subject, const QString& keepName, uint32_t renumber,
                           int& settled, QString& error) const {
    settled = 0;
    // `Conflicts` can return an empty list both for none and for a failure, so `error` must be
    // empty before the call for the test after the loop to mean anything.
    error.clear();
    std::vector<ConflictRow> theirs;
    for (const ConflictRow& c : Conflicts(error)) {
        if (c.subject == subject) theirs.push_back(c);
    }
    if (!error.isEmpty()) return false;
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    if (!library_.BeginWrite(db, error)) return false;
    QSqlQuery q(db);
    // Once the write has begun, every failing exit goes through here, so the error is worded by
    // the library and the transaction does not stay open.
    auto fail = [&](const QString& why) {
        error = library_.Failure(why);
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
        if (!library_.Read(c.key, series, terms, file, error)) return fail(error);
        // The subject number is part of what `SeriesKey` hashes, so a new number means a new key.
        // That is why the series is copied to a new row below instead of having its number
        // updated.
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
        // The insert above leaves an existing athlete alone, so the row is read back to see whose
        // number it is. Say series named A and B are both moved to an unused 12: A creates athlete
        // 12, B then finds the name A there, and the refusal undoes A's move too.
        if (!library_.Athlete(renumber, there, next) || there.name != c.seriesName) {
            return fail(QString::fromStdString(TextCatalog::Arg(
                Tr("Messages", "番号 %1 は別の選手です。"), std::to_string(renumber))));
        }
        // The select list has to follow the order of `SeriesRow::Columns()`; the literal 0 stands
        // in the place of `conflict`, which is how the copy stops being one. If the new key is
        // already stored, that row stays as it is.
        q.prepare(QStringLiteral("INSERT INTO series (%1) SELECT CAST(? AS TEXT), CAST(? AS "
                                 "BIGINT), started_at, trial, name, "
                                 "name_cp932, weight_kg, jumps_per_set, unweight_ms, file_path, "
                                 "file_hash, recorded_at, "
                                 "mode, breaks, kind, station, 0, session_id, drop_cm, "
                                 "test_seconds, drops FROM series "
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
        // Instants already under the new key belong to the same measurement, because the key is
        // hashed from them. Moving the old ones there as well would give the series each instant
        // twice, so they are deleted instead.
        if (movedBefore) {
            q.prepare(QStringLiteral("DELETE FROM instants WHERE series_id = ?"));
            q.addBindValue(c.key);
        } else {
            q.prepare(QStringLiteral(
                "UPDATE instants SET series_id = CAST(? AS TEXT) WHERE series_id = ?"));
            q.addBindValue(key);
            q.addBindValue(c.key);
        }
        if (!q.exec()) return fail(q.lastError().text());
        // The old row goes last, when no instant refers to it any more.
        q.prepare(QStringLiteral("DELETE FROM series WHERE id = ?"));
        q.addBindValue(c.key);
        if (!q.exec()) return fail(q.lastError().text());
        ++settled;
    }
    // An athlete made in the loop got `latest_at` from the first series moved, the oldest one.
    // Refreshing after the loop takes in the later ones as well.
    if (!library_.RefreshLatest(q, renumber)) return fail(q.lastError().text());
    return db.commit() || fail(db.lastError().text());
}

QStringList LibraryUpkeep::Integrity(QString& error) const {
    QStringList found;
    if (library_.server_) return found;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        error = library_.Failure(q.lastError());
        return found;
    }
    while (q.next()) {
        const QString line = q.value(0).toString();
        // SQLite answers a sound file with the single row "ok"; dropping it makes an empty list
        // mean that no problem was reported.
        if (line != QStringLiteral("ok")) found << line;
    }
    return found;
}

std::vector<RecordedFile> LibraryUpkeep::Check(QString& error) const {
    std::vector<RecordedFile> files;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    if (!q.exec(QStringLiteral(
            "SELECT file_path, file_hash FROM series WHERE file_path <> '' ORDER BY file_path"))) {
        error = library_.Failure(q.lastError());
        return files;
    }
    while (q.next()) {
        RecordedFile f;
        f.path = q.value(0).toString();
        const QString now = SeriesRow::FileHash(f.path);
        // An empty hash means the file could not be opened, so one that exists but cannot be read
        // counts as missing too. The stored path is tried on this machine: a file recorded at
        // another station is missing here unless the same path leads to it.
        f.state = now.isEmpty()                  ? RecordedFile::kMissing
                  : now == q.value(1).toString() ? RecordedFile::kUnchanged
                                                 : RecordedFile::kChanged;
        files.push_back(f);
    }
    return files;
}

}  // namespace brumo
