// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SeriesFolding.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "core/StartTime.h"
#include "library/PreparedRun.h"
#include "library/SeriesKey.h"
#include "library/SeriesRow.h"

namespace brumo {
namespace {

// Runs `sql` with `from` (and `to` first when given) bound.
bool Change(const QSqlDatabase& db, const char* sql, const QString& from, QString& error,
            const QString& to = QString()) {
    QSqlQuery q(db);
    q.prepare(QString::fromLatin1(sql));
    // `to` is bound first because its placeholder stands before the one in the WHERE clause. The
    // test is for null, not empty: an empty but non-null `to` would still be bound.
    if (!to.isNull()) q.addBindValue(to);
    q.addBindValue(from);
    return Run(q, error);
}

// A series' row under another key, every column as it is.
QByteArray CopyUnderKey() {
    const QString columns = QString::fromLatin1(SeriesRow::Columns());
    // Cuts the list after its first comma, leaving " subject_number, started_at, ...", so the new
    // key can take the place of `id`. This holds only while `id` is the first column. The
    // statement's first placeholder is the new key, its second the old one.
    const QString rest = columns.mid(columns.indexOf(QLatin1Char(',')) + 1);
    return QStringLiteral(
               "INSERT INTO series (%1) SELECT CAST(? AS TEXT),%2 FROM series WHERE id = ?")
        .arg(columns, rest)
        .toLatin1();
}

}  // namespace

// Recomputes every series' key from its stored start, number, trial and instants, then groups the
// records whose keys agree. It only reads, so it can serve a report as well as `Fold`.
bool SeriesFolding::Scan(const QSqlDatabase& db, std::vector<Group>& groups, QString& error) {
    groups.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The sum gives one point for each of six details that are filled in: file, name, unweighting
    // time, jumps per set, mode and breaks. A record with only a file, a name and a mode scores 3.
    if (!q.exec(QStringLiteral("SELECT id, subject_number, started_at, trial, "
                               "(CASE WHEN file_path <> '' THEN 1 ELSE 0 END) + (CASE WHEN name <> "
                               "'' THEN 1 ELSE 0 END) + "
                               "(CASE WHEN unweight_ms > 0 THEN 1 ELSE 0 END) + (CASE WHEN "
                               "jumps_per_set > 0 THEN 1 ELSE 0 END) + "
                               "(CASE WHEN mode <> '' THEN 1 ELSE 0 END) + (CASE WHEN breaks <> '' "
                               "THEN 1 ELSE 0 END), "
                               "recorded_at FROM series"))) {
        error = q.lastError().text();
        return false;
    }
    std::vector<Stored> all;
    QHash<QString, size_t> byId;
    std::vector<ResultSet> measured;
    while (q.next()) {
        Stored s;
        s.id = q.value(0).toString();
        s.subject = static_cast<uint32_t>(q.value(1).toLongLong());
        s.startedAt = q.value(2).toString();
        s.trial = static_cast<uint32_t>(q.value(3).toLongLong());
        s.information = q.value(4).toInt();
        s.recordedAt = q.value(5).toString();
        ResultSet r;
        StartTime::ParseIso(s.startedAt.toStdString(), r.startTime);
        r.subjectNumber = s.subject;
        r.trialNumber = s.trial;
        // The index serves both `all` and `measured`, which grow together, so an instant row finds
        // its series by id and the key computed from `measured[i]` belongs to `all[i]`.
        byId.insert(s.id, all.size());
        all.push_back(s);
        measured.push_back(std::move(r));
    }
    // The key depends on the order of the instants, so they must be read by position.
    if (!q.exec(QStringLiteral(
            "SELECT series_id, instant_us FROM instants ORDER BY series_id, position"))) {
        error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        const auto it = byId.constFind(q.value(0).toString());
        if (it != byId.constEnd()) {
            measured[*it].instants.push_back(static_cast<uint32_t>(q.value(1).toLongLong()));
        }
    }
    QHash<QString, size_t> byKey;
    std::vector<Group> all_groups;
    for (size_t i = 0; i < all.size(); ++i) {
        all[i].key = SeriesKey::Of(measured[i]);
        const auto it = byKey.constFind(all[i].key);
        if (it == byKey.constEnd()) {
            byKey.insert(all[i].key, all_groups.size());
            all_groups.push_back({all[i]});
        } else {
            all_groups[*it].push_back(all[i]);
        }
    }
    for (Group& g : all_groups) {
        // A lone record already under its current key needs nothing; a lone one under another key
        // stays, to be given the new key.
        if (g.size() == 1 && g.front().id == g.front().key) continue;
        // The record that holds the most, the earliest of those.
        std::sort(g.begin(), g.end(), [](const Stored& a, const Stored& b) {
            // With scores 3, 5 and 5, the 5 recorded earlier comes first and is the one `Fold`
            // keeps.
            if (a.information != b.information) return a.information > b.information;
            return a.recordedAt < b.recordedAt;
        });
        groups.push_back(std::move(g));
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.front().startedAt < b.front().startedAt;
    });
    return true;
}

// Stops at the first failure with earlier changes still in place, so the caller has to roll back
// when this returns false. `removed` counts only the extra records: a lone record moved to its
// current key adds nothing.
bool SeriesFolding::Fold(const QSqlDatabase& db, int& removed, QString& error) {
    removed = 0;
    std::vector<Group> groups;
    if (!Scan(db, groups, error)) return false;
    // Only a station's own copy has an outbox.
    const bool outbox = db.tables().contains(QStringLiteral("outbox"));
    for (const Group& g : groups) {
        const Stored& keep = g.front();
        bool queued = false;
        // The extras go before the keeper is given its new key, since one of them may hold that
        // key already. If the keeper is stored as K1 and an extra as K2, the current key, copying
        // K1 to K2 first would collide with the extra's row.
        for (size_t i = 1; i < g.size(); ++i) {
            if (outbox) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT 1 FROM outbox WHERE series_id = ?"));
                q.addBindValue(g[i].id);
                if (!Run(q, error)) return false;
                // Remembers that at least one removed record was waiting in the outbox, so that
                // its place can pass to the keeper below.
                queued = queued || q.next();
                if (!Change(db, "DELETE FROM outbox WHERE series_id = ?", g[i].id, error))
                    return false;
            }
            // Instants are deleted before the series they refer to.
            if (!Change(db, "DELETE FROM instants WHERE series_id = ?", g[i].id, error) ||
                !Change(db, "DELETE FROM series WHERE id = ?", g[i].id, error)) {
                return false;
            }
            ++removed;
        }
        // The keeper under its current key: a copy of its row, its instants
        // and outbox place moved over, then the old row gone (no key is
        // changed in place, so no reference is ever left dangling).
        if (keep.id != keep.key &&
            (!Change(db, CopyUnderKey().constData(), keep.id, error, keep.key) ||
             !Change(db, "UPDATE instants SET series_id = ? WHERE series_id = ?", keep.id, error,
                     keep.key) ||
             (outbox && !Change(db, "UPDATE outbox SET series_id = ? WHERE series_id = ?", keep.id,
                                error, keep.key)) ||
             !Change(db, "DELETE FROM series WHERE id = ?", keep.id, error))) {
            return false;
        }
        // The keeper may have had an outbox place of its own, in which case the insert does
        // nothing and the series is still queued once.
        if (outbox && queued &&
            !Change(db, "INSERT INTO outbox (series_id) VALUES (?) ON CONFLICT DO NOTHING",
                    keep.key, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace brumo
