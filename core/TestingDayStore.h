// SPDX-License-Identifier: GPL-3.0-or-later
// What a testing day reads from and marks in the athlete library, asked by
// the headless testing day and answered by the library's layer (SQLite or a
// club's server): the day's board entries, the athletes it knows, a walk-in's
// entry and an athlete marked absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/JumpType.h"
#include "core/SessionBoard.h"

namespace brumo {

// A testing session as the station runs it.
struct TestingDayPlan {
    std::string id;  // the library's
    JumpType type = JumpType::kCmj;
    uint32_t seriesSize = 0;  // jumps per series (0: the station's own)
};

// An athlete the library knows.
struct KnownAthlete {
    std::string name;  // UTF-8
    float weightKg = 0.0f;
    uint32_t nextTrial = 1;
};

class TestingDayStore {
public:
    virtual ~TestingDayStore() = default;
    // The day's entries in the roster's order (walk-ins measured in the
    // session after it); false (with why) when the library cannot be read.
    virtual bool Entries(std::vector<BoardEntry>& entries, std::string& error) = 0;
    // False when the library does not know `subject` (or cannot be read).
    virtual bool Athlete(uint32_t subject, KnownAthlete& known) = 0;
    // A walk-in: who they are and their entry (their earlier days for the
    // baseline); false with no error when the library does not know them.
    virtual bool WalkIn(uint32_t subject, KnownAthlete& known, BoardEntry& entry,
                        std::string& error) = 0;
    virtual bool SetAbsent(uint32_t subject, bool absent, std::string& error) = 0;
};

}  // namespace brumo
