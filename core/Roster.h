// SPDX-License-Identifier: GPL-3.0-or-later
// A testing day's roster: the athletes in the order they jump, the one on
// the mat, who is absent (still listed) and each athlete's next trial. One
// rule for moving along it, the same for every front end; moving skips the
// absent. It knows nothing of files or the library: the host saves the
// series and tells it (Saved), and begins the next athlete's series from
// Conditions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/MeasurementSettings.h"

namespace brumo {

struct RosterAthlete {
    uint32_t subject = 0;
    std::string name;  // UTF-8, as a person reads it
    float weightKg = 0.0f;  // 0: the library knows none (the one in use stays)
    uint32_t nextTrial = 1;
    bool absent = false;
    bool walkIn = false;  // added on the day, not in the group or the list
};

class Roster {
public:
    Roster() = default;
    // `seriesSize`: the jumps of each athlete's series (0 keeps the one in use).
    Roster(std::vector<RosterAthlete> athletes, uint32_t seriesSize);

    const std::vector<RosterAthlete>& Athletes() const { return athletes_; }
    uint32_t SeriesSize() const { return seriesSize_; }
    // The athlete on the mat (none before the first present one is reached).
    std::optional<size_t> Current() const { return current_; }
    const RosterAthlete* OnTheMat() const {
        return current_ ? &athletes_[*current_] : nullptr;
    }
    // The place of `subject` on the roster.
    std::optional<size_t> Find(uint32_t subject) const;

    // The next / previous present athlete, or the first present one with
    // none on the mat; false (nothing moves) when there is none.
    bool Next();
    bool Previous();
    // Puts `subject` on the mat, absent or not (the operator asked for
    // them by number: they are marked present again); false when the
    // roster has no such athlete.
    bool GoTo(uint32_t subject);
    // A walk-in the library knows, added at the end and put on the mat;
    // one already listed is only put on the mat.
    void Add(RosterAthlete athlete);
    // Marks the athlete at `place` absent or back; false for no such place.
    bool SetAbsent(size_t place, bool absent);
    // The series of the athlete on the mat was saved with `trial`: their
    // next one follows it.
    void Saved(uint32_t trial);
    // What the library knows of `subject` (another station may have measured
    // them since): their next trial is at least `nextTrial`, never less.
    void Known(uint32_t subject, uint32_t nextTrial);

    // The conditions of the athlete on the mat's next series: `now` with
    // their number, name (the file's form and the whole name), weight,
    // trial and the session's series size.
    MeasurementSettings Conditions(const MeasurementSettings& now) const;

private:
    bool Step(int direction);

    std::vector<RosterAthlete> athletes_;
    uint32_t seriesSize_ = 0;
    std::optional<size_t> current_;
};

}  // namespace brumo
