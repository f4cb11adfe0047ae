// SPDX-License-Identifier: GPL-3.0-or-later
// A testing day's reads and marks in an athlete library (SQLite or a club's
// server): the day's board entries, the athletes it knows, a walk-in's entry
// and an absent mark, for the headless testing day. The library stays open
// while the day is.
#pragma once

#include "core/TestingDayStore.h"
#include "library/AthleteLibrary.h"
#include "library/TestingSessions.h"

namespace brumo {

class LibraryTestingDay final : public TestingDayStore {
public:
    LibraryTestingDay(AthleteLibrary& library, TestingSession session)
        : library_(library), session_(std::move(session)) {}

    // The plan the station runs of `session`.
    static TestingDayPlan Plan(const TestingSession& session);

    bool Entries(std::vector<BoardEntry>& entries, std::string& error) override;
    bool Athlete(uint32_t subject, KnownAthlete& known) override;
    bool WalkIn(uint32_t subject, KnownAthlete& known, BoardEntry& entry,
                std::string& error) override;
    bool SetAbsent(uint32_t subject, bool absent, std::string& error) override;

private:
    // The athlete the library knows as `subject`: its row and what the day takes of it.
    bool Known(uint32_t subject, AthleteRow& row, KnownAthlete& known);

    AthleteLibrary& library_;
    TestingSession session_;
};

}  // namespace brumo
