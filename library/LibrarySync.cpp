// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibrarySync.h"

#include <algorithm>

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
    for (const QString& key : keys) {
        ResultSet series;
        SeriesTerms terms;
        QString file;
        AthleteLibrary::Recorded recorded{};
        if (!local.Read(key, series, terms, file, outcome.error)) break;
        // Never join two athletes: a number the server gives another name
        // is the user's to settle.
        AthleteRow there;
        uint32_t next = 0;
        if (server.Athlete(series.subjectNumber, there, next) &&
            there.name != AthleteLibrary::PersonName(series)) {
            auto& c = outcome.conflicts;
            if (std::find(c.begin(), c.end(), series.subjectNumber) == c.end()) {
                c.push_back(series.subjectNumber);
            }
            continue;
        }
        if (!server.Record(series, terms, file, recorded, outcome.error) ||
            !local.Sent(key, outcome.error)) {
            break;
        }
        if (recorded == AthleteLibrary::Recorded::kAdded) ++outcome.sent;
    }
    outcome.waiting = local.QueuedCount();
}

}  // namespace brumo
