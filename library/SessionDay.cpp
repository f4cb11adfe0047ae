// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SessionDay.h"

#include <algorithm>
#include <map>

#include "library/AthleteGroups.h"
#include "library/LibraryTime.h"

namespace brumo {

// Builds the leaderboard entries of a testing session by joining its roster with the measured
// series in the library. Entries settles the roster first, from the group or the typed numbers,
// then adds walk-ins and runs Entry on each athlete in that order. Entry reads the athlete's
// history once and uses it twice: PreviousDailyBests condenses the earlier days, and the rows of
// this session lead to the series files. Days are compared as text, which matches date order only
// for the YYYY-MM-DD form.
std::vector<double> SessionDay::PreviousDailyBests(const std::vector<HistoryRow>& rows,
                                                   JumpType type, const QString& day) {
    std::map<QString, double> best;  // by day, in order
    const bool rebound = JumpTypes::Rebound(type);
    for (const HistoryRow& r : rows) {
        const QString on = LibraryTime::Day(r.startedAt);
        if (r.kind != type || on >= day || r.jumps == 0) continue;
        const double value = rebound ? r.bestRj : r.bestHeightCm;
        if (rebound && r.rjJumps == 0) continue;
        // The first row of a day sets its best and later ones can only raise it: 31.2 and then
        // 33.0 on one day leave 33.0.
        auto [at, fresh] = best.emplace(on, value);
        if (!fresh) at->second = std::max(at->second, value);
    }
    std::vector<double> bests;
    for (const auto& [on, value] : best) bests.push_back(value);
    return bests;
}

bool SessionDay::Entry(AthleteLibrary& library, const TestingSession& session,
                       const AthleteRow& athlete, BoardEntry& e, QString& error) {
    e = BoardEntry{};
    e.subject = athlete.subjectNumber;
    e.name = athlete.name.toStdString();
    e.absent = std::find(session.absent.begin(), session.absent.end(), athlete.subjectNumber) !=
               session.absent.end();
    const std::vector<HistoryRow> rows = library.History(athlete.subjectNumber, error);
    if (!error.isEmpty()) return false;
    e.previousDailyBests = PreviousDailyBests(rows, session.type, session.day);
    // The session's series, oldest first, jump by jump.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        // A session with an empty id takes no series, as it would otherwise match the rows whose
        // session is empty too.
        if (r->session != session.id || session.id.isEmpty()) continue;
        ResultSet series;
        SeriesTerms terms;
        QString file;
        if (!library.Read(r->key, series, terms, file, error)) return false;
        const std::vector<double> values = SessionBoard::Values(series, session.type);
        e.values.insert(e.values.end(), values.begin(), values.end());
    }
    return true;
}

bool SessionDay::Entries(AthleteLibrary& library, const TestingSession& session,
                         std::vector<BoardEntry>& entries, QString& error) {
    entries.clear();
    std::vector<AthleteRow> roster;
    if (!session.group.isEmpty()) {
        if (!AthleteGroups(library).Members(session.group, roster, error)) return false;
    } else {
        for (uint32_t n : session.numbers) {
            AthleteRow row;
            uint32_t next = 0;
            if (!library.Athlete(n, row, next)) row.subjectNumber = n;
            roster.push_back(row);
        }
    }
    // Walk-ins: athletes measured in the session who are not on its list,
    // after it in the order they first jumped.
    if (!session.id.isEmpty()) {
        const std::vector<SessionSeries> measured =
            TestingSessions(library).Series(session.id, error);
        // Series returns an empty list both for a failure and for a session without jumps, so only
        // the error text tells them apart.
        if (!error.isEmpty()) return false;
        for (const SessionSeries& m : measured) {
            // The test runs on the growing roster, so a walk-in with several series is added once:
            // list 3, 5 and series by 7, 3, 7 give 3, 5, 7.
            const bool listed = std::any_of(roster.begin(), roster.end(), [&](const AthleteRow& a) {
                return a.subjectNumber == m.subject;
            });
            if (listed) continue;
            AthleteRow row;
            uint32_t next = 0;
            if (!library.Athlete(m.subject, row, next)) row.subjectNumber = m.subject;
            roster.push_back(row);
        }
    }
    for (const AthleteRow& athlete : roster) {
        BoardEntry e;
        if (!Entry(library, session, athlete, e, error)) return false;
        entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace brumo
