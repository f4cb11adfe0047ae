// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibrarySync.h"

#include <QDateTime>
#include <algorithm>

#include "library/LibraryOutbox.h"
#include "platform/TextCatalog.h"

namespace brumo {

// Counts the local outbox, connects only if there is a reason to, sends in batches through Send,
// then refreshes the local athletes when they are due. Each step runs only while `outcome.error`
// is empty, and the first failure ends the sending but keeps the counts reached so far.
LibrarySync::Outcome LibrarySync::Run(const QString& localPath, const QString& server, bool always,
                                      ServerWatch* watch) {
    Outcome outcome;
    AthleteLibrary local;
    if (!local.Open(localPath, outcome.error)) return outcome;
    // Counted before connecting, so the number stands even when the server cannot be opened.
    outcome.waiting = LibraryOutbox(local).QueuedCount();
    if (outcome.waiting == 0 && !always) return outcome;
    AthleteLibrary remote;
    remote.SetWatch(watch);
    if (remote.Open(server, outcome.error)) {
        Send(local, remote, outcome, watch);
        // The club's athletes as the server knows them, so that a number
        // typed at this station finds them when the server cannot answer;
        // asked for, after a conflict (the copy thought otherwise), or when
        // they were taken a while ago (not at every save).
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 taken = LibraryOutbox(local).AthletesTakenAt();
        // With 600 seconds allowed, athletes taken at 1000 are stale from 1600 on, not at 1599. A
        // time of 0 (never taken) is stale too, and so is one in the future, after the clock was
        // set back.
        const bool stale = now - taken >= kAthletesEvery || now < taken;
        if (outcome.error.isEmpty() && (always || stale || !outcome.conflicts.empty())) {
            // Kept apart from `outcome.error`: failing to refresh the athletes does not make a
            // completed send look failed.
            QString failed;
            const std::vector<AthleteRow> athletes = remote.AthletesOnly(failed);
            if (failed.isEmpty()) LibraryOutbox(local).TakeAthletes(athletes, failed);
        }
    }
    if (!outcome.error.isEmpty() && watch != nullptr && watch->Expired())
        outcome.error = watch->Said();
    return outcome;
}

QString LibrarySync::Said(const NameConflict& c) {
    return QString::fromStdString(TextCatalog::Arg(
        TextCatalog::Arg(
            TextCatalog::Arg(
                Tr("Messages",
                   "番号 %1 "
                   "はサーバーでは「%2」です。「%3」の計測結果はサーバーに分けて保存しました。"
                   "コーチが brumotimer-cli library settle %1 --keep 名前 または --renumber 番号 "
                   "で決めてください。"),
                std::to_string(c.subject)),
            c.serverName.toStdString()),
        c.stationName.toStdString()));
}

void LibrarySync::Send(AthleteLibrary& local, AthleteLibrary& server, Outcome& outcome,
                       ServerWatch* watch) {
    // The keys are read once and walked in steps of kBatch: 450 keys go as 200, 200 and 50.
    const std::vector<QString> keys = LibraryOutbox(local).Queued(outcome.error);
    for (size_t from = 0; from < keys.size() && outcome.error.isEmpty(); from += kBatch) {
        std::vector<AthleteLibrary::Pending> batch;
        std::vector<QString> batchKeys;
        for (size_t i = from; i < std::min(keys.size(), from + kBatch); ++i) {
            AthleteLibrary::Pending p;
            if (!local.Read(keys[i], p.series, p.terms, p.filePath, outcome.error)) break;
            batch.push_back(std::move(p));
            batchKeys.push_back(keys[i]);
        }
        std::vector<bool> added;
        std::vector<NameConflict> conflicts;
        // A series that could not be read stops here, before the server is given a partly filled
        // batch.
        if (!outcome.error.isEmpty() || !server.RecordMany(batch, added, conflicts, outcome.error))
            break;
        for (const NameConflict& c : conflicts) {
            if (std::none_of(outcome.conflicts.begin(), outcome.conflicts.end(),
                             [&](const NameConflict& o) {
                                 // Several series of one athlete under the same number and station
                                 // name are reported as one conflict, across batches as well.
                                 return o.subject == c.subject && o.stationName == c.stationName;
                             })) {
                outcome.conflicts.push_back(c);
            }
        }
        // Only what the server has committed leaves the outbox.
        if (!local.Begin(outcome.error)) break;
        for (size_t i = 0; i < batchKeys.size(); ++i) {
            if (!LibraryOutbox(local).Sent(batchKeys[i], outcome.error)) break;
            // `added` runs parallel to the batch; a series the server already had leaves the
            // outbox without raising `sent`.
            if (added[i]) ++outcome.sent;
        }
        if (!local.Commit(outcome.error)) break;
        if (watch != nullptr) watch->Step();
    }
    // Every way out of the loop ends here, so the count is the outbox's own: if the second of 450
    // keys' batches fails on the server, 250 still wait.
    outcome.waiting = LibraryOutbox(local).QueuedCount();
}

}  // namespace brumo
