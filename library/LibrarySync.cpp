// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibrarySync.h"

#include <algorithm>
#include <map>

namespace brumo {

LibrarySync::Outcome LibrarySync::Run(const QString& localPath, const QString& server) {
    Outcome outcome;
    AthleteLibrary local;
    if (!local.Open(localPath, outcome.error)) return outcome;
    outcome.waiting = local.QueuedCount();
    if (outcome.waiting == 0) return outcome;
    AthleteLibrary remote;
    if (!remote.Open(server, outcome.error)) return outcome;
    Send(local, remote, outcome);
    return outcome;
}

void LibrarySync::Send(AthleteLibrary& local, AthleteLibrary& server, Outcome& outcome) {
    const std::vector<QString> keys = local.Queued(outcome.error);
    // The server's name of each number met, and the first name a batch
    // gives a number the server does not know yet.
    std::map<uint32_t, QString> names;
    for (size_t from = 0; from < keys.size() && outcome.error.isEmpty(); from += kBatch) {
        std::vector<AthleteLibrary::Pending> batch;
        std::vector<QString> batchKeys;
        for (size_t i = from; i < std::min(keys.size(), from + kBatch); ++i) {
            AthleteLibrary::Pending p;
            if (!local.Read(keys[i], p.series, p.terms, p.filePath, outcome.error)) break;
            const uint32_t subject = p.series.subjectNumber;
            if (names.find(subject) == names.end()) {
                AthleteRow there;
                uint32_t next = 0;
                names[subject] = server.Athlete(subject, there, next) ? there.name
                                                                     : AthleteLibrary::PersonName(p.series);
            }
            // Never join two athletes: a number the server gives another
            // name is the user's to settle.
            if (names[subject] != AthleteLibrary::PersonName(p.series)) {
                auto& c = outcome.conflicts;
                if (std::find(c.begin(), c.end(), subject) == c.end()) c.push_back(subject);
                continue;
            }
            batch.push_back(std::move(p));
            batchKeys.push_back(keys[i]);
        }
        std::vector<bool> added;
        if (!outcome.error.isEmpty() || !server.RecordMany(batch, added, outcome.error)) break;
        // Only what the server has committed leaves the outbox.
        QString ignored;
        local.Begin(ignored);
        for (size_t i = 0; i < batchKeys.size(); ++i) {
            if (!local.Sent(batchKeys[i], outcome.error)) break;
            if (added[i]) ++outcome.sent;
        }
        if (!local.Commit(outcome.error)) break;
    }
    outcome.waiting = local.QueuedCount();
}

}  // namespace brumo
