// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryHistory.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "core/BoscoPower.h"
#include "core/DropJumps.h"
#include "core/ReboundJumps.h"
#include "core/SeriesStatistics.h"
#include "core/StartTime.h"
#include "library/LibraryTime.h"
#include "library/SeriesRow.h"
#include "platform/Cp932.h"

namespace brumo {
namespace {

// A history row's index of its jumps: the RJ index of a rebound series, the
// reactive strength index of a drop jump (the same function), over the jumps
// with a contact; a timed test's mean power too.
void IndexOfJumps(ResultSet& series, HistoryRow& row) {
    const bool drop = row.kind == JumpType::kDj;
    if (!drop && !JumpTypes::Rebound(row.kind)) return;
    // Of builds its sets without this flag, so it is settled here from the row's kind before the
    // values of the jumps are asked for.
    series.rebound = !drop;
    double sum = 0, squares = 0;
    for (uint32_t k = 1; k <= row.jumps; ++k) {
        double index = 0.0;
        if (drop) {
            const DropValues v = DropJumps::Of(series, k);
            // A jump without a contact enters neither the sums nor rjJumps, so rjJumps can be
            // lower than row.jumps and is the right divisor for the mean.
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
        // The spread comes from the running sums: indexes 1.0 and 2.0 give squares 5 and mean 1.5,
        // so sqrt(2.5 - 2.25) = 0.5. For equal indexes rounding can leave the difference just
        // below zero, and max keeps that from turning into NaN.
        row.spreadRj = std::sqrt(std::max(0.0, squares / n - row.meanRj * row.meanRj));
    }
    if (row.kind == JumpType::kRjTime && row.testSeconds > 0) {
        row.boscoWattsPerKg = BoscoPower::Of(series, row.testSeconds).value_or(0.0);
    }
}

}  // namespace

// Walks the rows backwards instead of sorting them, so they must come newest first, as Of returns
// them.
std::vector<TrendPoint> LibraryHistory::Trend(const std::vector<HistoryRow>& rows, JumpType type) {
    std::vector<TrendPoint> points;
    const bool rebound = JumpTypes::Rebound(type);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->kind != type) continue;
        const uint32_t jumps = rebound ? it->rjJumps : it->jumps;
        if (jumps == 0) continue;  // nothing measured to draw
        const QDateTime when = LibraryTime::Parse(it->startedAt);
        TrendPoint q;
        q.msecs = when.toMSecsSinceEpoch();
        // Midnight of the series' date: series of one date share this value, while msecs keeps
        // them apart by time.
        q.dayMsecs = QDateTime(when.date(), QTime(0, 0)).toMSecsSinceEpoch();
        q.jumps = jumps;
        q.best = rebound ? it->bestRj : it->bestHeightCm;
        q.mean = rebound ? it->meanRj : it->meanHeightCm;
        q.spread = rebound ? it->spreadRj : it->spreadHeightCm;
        points.push_back(q);
    }
    return points;
}

// Trusts the first row to be the newest, so the order of Of is needed here too; an empty history
// falls back to kCmj.
JumpType LibraryHistory::NewestType(const std::vector<HistoryRow>& rows) {
    return rows.empty() ? JumpType::kCmj : rows.front().kind;
}

// Takes the series' own row first and then its instants. Until the row is found the outputs stay
// untouched, but when the instants cannot be read they are already filled although the result is
// false, so only a true result makes them usable.
bool LibraryHistory::Read(const QString& key, ResultSet& series, SeriesTerms& terms,
                          QString& filePath, QString& error) const {
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    QSqlQuery s(db);
    s.prepare(QStringLiteral(
        "SELECT subject_number, started_at, trial, name_cp932, weight_kg, jumps_per_set, "
        "unweight_ms, file_path, name, mode, breaks, session_id, kind, drop_cm, test_seconds, "
        "drops "
        "FROM series WHERE id = ?"));
    s.addBindValue(key);
    // A query that failed and a key that is not there both end here. The second leaves no SQL
    // error, so the key itself becomes the text.
    if (!s.exec() || !s.next()) {
        error = library_.Failure(s.lastError().isValid() ? s.lastError().text() : key);
        return false;
    }
    // Starts from an empty set, because the instants are appended below and would otherwise follow
    // those of a series the caller passed in.
    series = ResultSet();
    StartTime::ParseIso(s.value(1).toString().toStdString(), series.startTime);
    series.subjectNumber = static_cast<uint32_t>(s.value(0).toLongLong());
    series.trialNumber = static_cast<uint32_t>(s.value(2).toLongLong());
    // The column holds the name's raw bytes as hex digits: "8341" becomes the two bytes 0x83 and
    // 0x41.
    const QByteArray name = QByteArray::fromHex(s.value(3).toString().toLatin1());
    series.subjectName.assign(name.constData(), static_cast<size_t>(name.size()));
    // The full name is taken over only when it differs from what the CP932 bytes show, that is
    // when those bytes alone would lose something.
    if (const QString whole = s.value(8).toString();
        whole != QString::fromStdString(Cp932::Show(series.subjectName))) {
        series.personName = whole.toStdString();
    }
    series.subjectWeightKg = static_cast<float>(s.value(4).toDouble());
    terms = SeriesTerms{static_cast<uint32_t>(s.value(5).toLongLong()),
                        static_cast<uint32_t>(s.value(6).toLongLong()),
                        s.value(11).toString().toStdString()};
    filePath = s.value(7).toString();
    series.rebound = s.value(9).toString() == QStringLiteral("rebound");
    // A kind that does not parse is read as kCmj, and Of does the same, so both show a series
    // under one type.
    series.type = JumpTypes::Parse(s.value(12).toString().toStdString()).value_or(JumpType::kCmj);
    series.breaks = SeriesRow::Numbers(s.value(10).toString());
    series.dropCm = static_cast<uint32_t>(s.value(13).toLongLong());
    series.testSeconds = static_cast<uint32_t>(s.value(14).toLongLong());
    series.drops = SeriesRow::Numbers(s.value(15).toString());
    QSqlQuery i(db);
    i.prepare(
        QStringLiteral("SELECT instant_us FROM instants WHERE series_id = ? ORDER BY position"));
    i.addBindValue(key);
    if (!i.exec()) {
        error = library_.Failure(i.lastError());
        return false;
    }
    while (i.next()) series.instants.push_back(static_cast<uint32_t>(i.value(0).toLongLong()));
    return true;
}

// Runs two queries and joins them in memory: the first makes a row and a bare ResultSet for each
// series, the second hands the instants to those sets. The rows and the sets run in step by index,
// and byKey leads from a series id to that index.
std::vector<HistoryRow> LibraryHistory::Of(uint32_t subject, QString& error) const {
    std::vector<HistoryRow> rows;
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT id, started_at, trial, weight_kg, file_path, kind, breaks, session_id, drop_cm, "
        "test_seconds, drops FROM series WHERE subject_number = ? AND conflict = 0 "
        "ORDER BY started_at DESC, id"));
    q.addBindValue(static_cast<qlonglong>(subject));
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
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
        // Taken before the push, rows.size() is the index this row is about to get; its set lands
        // at the same index in measured.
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
        error = library_.Failure(q.lastError());
        // The rows are dropped here, since without instants they would look like series with no
        // jumps.
        return {};
    }
    while (q.next()) {
        const auto it = byKey.constFind(q.value(0).toString());
        // The second query does not filter on conflict, so it also brings instants of series the
        // first one left out; those have no index and are passed over.
        if (it == byKey.constEnd()) continue;
        // The sort by position within a series matters: the instants are appended in the order
        // they arrive.
        measured[*it].instants.push_back(static_cast<uint32_t>(q.value(1).toLongLong()));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SeriesStatistics statistics;
        int32_t code = 0;
        rows[i].jumps = measured[i].GetJumpCount();
        // A series without jumps, or one whose statistics cannot be computed, stays in the list
        // with its heights as they were initialised. The factor 100 turns metres into centimetres:
        // 0.35 becomes 35.
        if (rows[i].jumps >= 1 &&
            SeriesStatistics::Compute(measured[i], PowerFormula::kNone, statistics, code)) {
            rows[i].meanHeightCm = statistics.height.mean * 100.0;
            rows[i].bestHeightCm = statistics.height.maximum * 100.0;
            rows[i].spreadHeightCm = statistics.height.standardDeviation * 100.0;
        }
        // Has to come after rows[i].jumps is set, because IndexOfJumps counts its loop by it.
        IndexOfJumps(measured[i], rows[i]);
    }
    return rows;
}

}  // namespace brumo
