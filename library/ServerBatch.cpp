// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ServerBatch.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "library/PreparedRun.h"

namespace brumo {

// Nothing is quoted or escaped, so each value must already be the text of a number. An empty list
// gives "{}".
QString ServerBatch::NumberArray(const QStringList& values) {
    return QLatin1Char('{') + values.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Every element is quoted, so commas, braces, an empty text and the word NULL all stay plain text.
// A null QString becomes an empty text, not an SQL NULL.
QString ServerBatch::TextArray(const QStringList& values) {
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        QString v = values[i];
        // Backslashes before quotes, or the backslash that escapes a quote would be doubled: a"b
        // becomes "a\"b".
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        v.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QLatin1Char('"') + v + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

// Narrows the items to the fresh ones, settles their athletes, then stores series and instants. It
// opens no transaction itself: after false, earlier statements may have run, so the caller has to
// roll back and disregard `added` and `conflicts`.
bool ServerBatch::Record(const QSqlDatabase& db, const std::vector<Item>& items,
                         std::vector<bool>& added, std::vector<NameConflict>& conflicts,
                         QString& error) {
    // Both results are reset before the first return, so nothing from an earlier batch is left in
    // them.
    added.assign(items.size(), false);
    conflicts.clear();
    if (items.empty()) return true;
    QStringList keys;
    for (const Item& it : items) keys << it.row.key;
    QSqlQuery q(db);
    // All keys travel as one bound text, which the cast turns into an array; the statement is the
    // same for any batch size.
    q.prepare(QStringLiteral("SELECT id FROM series WHERE id = ANY(CAST(? AS text[]))"));
    q.addBindValue(TextArray(keys));
    if (!Run(q, error)) return false;
    QSet<QString> known;
    while (q.next()) known.insert(q.value(0).toString());
    // The new ones, each once (a batch may hold a series twice).
    std::vector<size_t> fresh;
    QStringList athleteNumber, athleteName, athleteHex, athleteWeight, athleteAt;
    QSet<qlonglong> newAthletes;
    for (size_t i = 0; i < items.size(); ++i) {
        const SeriesRow& r = items[i].row;
        if (known.contains(r.key)) continue;
        // Adding the key here also catches repeats within the batch. For keys A, B, A with B on
        // the server, only item 0 is fresh: item 2 finds A known and its `added` stays false.
        known.insert(r.key);
        added[i] = true;
        fresh.push_back(i);
        // One entry per number, taken from its first fresh series. The five lists grow together,
        // so index n is the same athlete in each.
        if (!newAthletes.contains(r.subject)) {
            newAthletes.insert(r.subject);
            athleteNumber << QString::number(r.subject);
            athleteName << r.name;
            athleteHex << r.nameHex;
            // 17 significant digits bring a double back exactly.
            athleteWeight << QString::number(r.weightKg, 'g', 17);
            athleteAt << r.startedAt;
        }
    }
    if (fresh.empty()) return true;
    // A new athlete starts with its first series' name and weight; a number
    // the server knows keeps its own, whoever sent it first.
    q.prepare(QStringLiteral(
        "INSERT INTO athletes (subject_number, name, name_cp932, weight_kg, latest_at) "
        "SELECT * FROM unnest(CAST(? AS bigint[]), CAST(? AS text[]), CAST(? AS text[]), "
        "CAST(? AS float8[]), CAST(? AS text[])) ON CONFLICT (subject_number) DO NOTHING"));
    // Bound in the order of the casts above. The lists must be equally long, since unnest() fills
    // a shorter one up with NULLs.
    q.addBindValue(NumberArray(athleteNumber));
    q.addBindValue(TextArray(athleteName));
    q.addBindValue(TextArray(athleteHex));
    q.addBindValue(NumberArray(athleteWeight));
    q.addBindValue(TextArray(athleteAt));
    if (!Run(q, error)) return false;
    // Read back after the insert, so the names are the ones the server holds, whether they went in
    // just now or were there before.
    q.prepare(
        QStringLiteral("SELECT subject_number, name FROM athletes WHERE subject_number = "
                       "ANY(CAST(? AS bigint[]))"));
    q.addBindValue(NumberArray(athleteNumber));
    if (!Run(q, error)) return false;
    QHash<qlonglong, QString> names;
    while (q.next()) names.insert(q.value(0).toLongLong(), q.value(1).toString());
    QStringList subject, started, trial, name, hex, weight, jps, unweight, path, hash, recorded,
        mode, breaks, kind, station, conflict, session, drop, seconds, drops, id;
    QStringList instantId, instantPosition, instantValue;
    for (size_t i : fresh) {
        const SeriesRow& r = items[i].row;
        // If the server holds number 7 as "A" and three fresh series call it "B", all three are
        // marked "1" but `conflicts` gets one entry, as a pair of number and name is listed once.
        const bool differs = names.value(r.subject) != r.name;
        if (differs && std::none_of(conflicts.begin(), conflicts.end(), [&](const NameConflict& c) {
                return c.subject == static_cast<uint32_t>(r.subject) && c.stationName == r.name;
            })) {
            conflicts.push_back({static_cast<uint32_t>(r.subject), names.value(r.subject), r.name});
        }
        // Each pass adds exactly one value to each of these lists; skipping one would shift the
        // later rows against the other columns.
        id << r.key;
        subject << QString::number(r.subject);
        started << r.startedAt;
        trial << QString::number(r.trial);
        name << r.name;
        hex << r.nameHex;
        weight << QString::number(r.weightKg, 'g', 17);
        jps << QString::number(r.jumpsPerSet);
        unweight << QString::number(r.unweightMs);
        path << r.filePath;
        hash << r.fileHash;
        recorded << r.recordedAt;
        mode << r.mode;
        breaks << r.breaks;
        kind << r.kind;
        station << r.station;
        conflict << (differs ? QStringLiteral("1") : QStringLiteral("0"));
        session << r.session;
        drop << QString::number(r.dropCm);
        seconds << QString::number(r.testSeconds);
        drops << r.drops;
        for (size_t k = 0; k < items[i].instants.size(); ++k) {
            instantId << r.key;
            // Positions count from 0 in the item's order and, with the series key, identify an
            // instant.
            instantPosition << QString::number(k);
            instantValue << QString::number(items[i].instants[k]);
        }
    }
    // SELECT * matches by position: SeriesRow::Columns(), the casts and the values bound below
    // must keep the same order, so a new column has to go into all three and into the loop above.
    q.prepare(
        QStringLiteral(
            "INSERT INTO series (%1) SELECT * FROM unnest(CAST(? AS text[]), CAST(? AS bigint[]), "
            "CAST(? AS text[]), CAST(? AS bigint[]), CAST(? AS text[]), CAST(? AS text[]), "
            "CAST(? AS float8[]), CAST(? AS bigint[]), CAST(? AS bigint[]), CAST(? AS text[]), "
            "CAST(? AS text[]), CAST(? AS text[]), CAST(? AS text[]), CAST(? AS text[]), "
            "CAST(? AS text[]), CAST(? AS text[]), CAST(? AS bigint[]), CAST(? AS text[]), "
            "CAST(? AS bigint[]), CAST(? AS bigint[]), CAST(? AS text[])) "
            // Another station sending the same series at this moment
            // has it stored once; this one learns which went in.
            "ON CONFLICT (id) DO NOTHING RETURNING id")
            .arg(QLatin1String(SeriesRow::Columns())));
    q.addBindValue(TextArray(id));
    q.addBindValue(NumberArray(subject));
    q.addBindValue(TextArray(started));
    q.addBindValue(NumberArray(trial));
    q.addBindValue(TextArray(name));
    q.addBindValue(TextArray(hex));
    q.addBindValue(NumberArray(weight));
    q.addBindValue(NumberArray(jps));
    q.addBindValue(NumberArray(unweight));
    q.addBindValue(TextArray(path));
    q.addBindValue(TextArray(hash));
    q.addBindValue(TextArray(recorded));
    q.addBindValue(TextArray(mode));
    q.addBindValue(TextArray(breaks));
    q.addBindValue(TextArray(kind));
    q.addBindValue(TextArray(station));
    q.addBindValue(NumberArray(conflict));
    q.addBindValue(TextArray(session));
    q.addBindValue(NumberArray(drop));
    q.addBindValue(NumberArray(seconds));
    q.addBindValue(TextArray(drops));
    if (!Run(q, error)) return false;
    QSet<QString> inserted;
    while (q.next()) inserted.insert(q.value(0).toString());
    // RETURNING names only the rows this statement stored. A series another station got in first
    // is missing there, and its `added` goes back to false.
    for (size_t i : fresh) added[i] = inserted.contains(items[i].row.key);
    if (instantId.isEmpty()) return true;
    // Instants go out for every fresh series, including one another station stored first;
    // positions already there are skipped.
    q.prepare(
        QStringLiteral("INSERT INTO instants (series_id, position, instant_us) SELECT * FROM "
                       "unnest(CAST(? AS text[]), CAST(? AS bigint[]), CAST(? AS bigint[])) "
                       "ON CONFLICT (series_id, position) DO NOTHING"));
    q.addBindValue(TextArray(instantId));
    q.addBindValue(NumberArray(instantPosition));
    q.addBindValue(NumberArray(instantValue));
    return Run(q, error);
}

}  // namespace brumo
