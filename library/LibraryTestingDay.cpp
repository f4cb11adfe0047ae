// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryTestingDay.h"

#include "library/SessionDay.h"

namespace brumo {

// Answers a testing day's questions about one session by passing them to the library and turning
// its Qt texts into standard strings. `Known` is the shared lookup behind `Athlete` and `WalkIn`,
// while board entries come from `SessionDay`, for the whole session or for one row. Absent marks
// go through a `TestingSessions` made for the call.
TestingDayPlan LibraryTestingDay::Plan(const TestingSession& session) {
    TestingDayPlan plan;
    plan.id = session.id.toStdString();
    plan.type = session.type;
    plan.seriesSize = session.seriesSize;
    return plan;
}

bool LibraryTestingDay::Entries(std::vector<BoardEntry>& entries, std::string& error) {
    QString why;
    if (SessionDay::Entries(library_, session_, entries, why)) return true;
    error = why.toStdString();
    return false;
}

bool LibraryTestingDay::Known(uint32_t subject, AthleteRow& row, KnownAthlete& known) {
    uint32_t next = 1;
    if (!library_.Athlete(subject, row, next)) return false;
    known.name = row.name.toStdString();
    known.weightKg = static_cast<float>(row.weightKg);
    known.nextTrial = next;
    return true;
}

bool LibraryTestingDay::Athlete(uint32_t subject, KnownAthlete& known) {
    AthleteRow row;
    return Known(subject, row, known);
}

bool LibraryTestingDay::WalkIn(uint32_t subject, KnownAthlete& known, BoardEntry& entry,
                               std::string& error) {
    AthleteRow row;
    if (!Known(subject, row, known)) return false;
    QString why;
    // `known` is filled by now, even when no entry can be made; an unknown number has returned
    // above with `error` untouched.
    if (SessionDay::Entry(library_, session_, row, entry, why)) return true;
    error = why.toStdString();
    return false;
}

bool LibraryTestingDay::SetAbsent(uint32_t subject, bool absent, std::string& error) {
    QString why;
    if (TestingSessions(library_).SetAbsent(session_.id, subject, absent, why)) return true;
    error = why.toStdString();
    return false;
}

}  // namespace brumo
