// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Roster.h"

#include <algorithm>

#include "platform/PersonName.h"

namespace brumo {

// Keeps the day's athletes in a vector and the one on the mat as an index into it. Next and
// Previous walk that index through Step, while GoTo and Add move it by subject number through
// Find. Saved and Known only ever raise an athlete's trial number, and Conditions then copies the
// current athlete into the settings of the next series. The index stays valid because athletes are
// only appended, never removed or reordered.
Roster::Roster(std::vector<RosterAthlete> athletes, uint32_t seriesSize)
    : athletes_(std::move(athletes)), seriesSize_(seriesSize) {}

std::optional<size_t> Roster::Find(uint32_t subject) const {
    for (size_t i = 0; i < athletes_.size(); ++i) {
        if (athletes_[i].subject == subject) return i;
    }
    return std::nullopt;
}

bool Roster::Step(int direction) {
    const auto count = static_cast<long>(athletes_.size());
    // With nobody on the mat the walk starts just outside the list, so of 3 athletes Next tries
    // place 0 first and Previous place 2. The position is signed so that it can reach -1 and end
    // the loop.
    long at = current_ ? static_cast<long>(*current_) : (direction > 0 ? -1 : count);
    for (at += direction; at >= 0 && at < count; at += direction) {
        if (!athletes_[static_cast<size_t>(at)].absent) {
            current_ = static_cast<size_t>(at);
            return true;
        }
    }
    return false;
}

bool Roster::Next() { return Step(1); }

bool Roster::Previous() { return Step(-1); }

bool Roster::GoTo(uint32_t subject) {
    const std::optional<size_t> at = Find(subject);
    if (!at) return false;
    athletes_[*at].absent = false;
    current_ = at;
    return true;
}

void Roster::Add(RosterAthlete athlete) {
    // A subject already listed keeps the stored name, weight and trial; the record passed in is
    // dropped.
    if (GoTo(athlete.subject)) return;
    athlete.walkIn = true;
    athlete.absent = false;
    athletes_.push_back(std::move(athlete));
    current_ = athletes_.size() - 1;
}

bool Roster::SetAbsent(size_t place, bool absent) {
    if (place >= athletes_.size()) return false;
    athletes_[place].absent = absent;
    return true;
}

void Roster::Saved(uint32_t trial) {
    if (!current_) return;
    RosterAthlete& a = athletes_[*current_];
    // The largest trial number has no successor: adding 1 would wrap to 0. Saving trial 2 again
    // when the next is 5 leaves 5.
    if (trial < UINT32_MAX) a.nextTrial = std::max(a.nextTrial, trial + 1);
}

void Roster::Known(uint32_t subject, uint32_t nextTrial) {
    if (const std::optional<size_t> at = Find(subject)) {
        athletes_[*at].nextTrial = std::max(athletes_[*at].nextTrial, nextTrial);
    }
}

MeasurementSettings Roster::Conditions(const MeasurementSettings& now) const {
    MeasurementSettings s = now;
    const RosterAthlete* a = OnTheMat();
    if (a == nullptr) return s;
    s.subjectNumber = a->subject;
    PersonName::Take(a->name, s.subjectName, s.personName);
    if (a->weightKg > 0.0f) s.subjectWeightKg = a->weightKg;
    // ResultSet::BeginSeries refuses trial 0, so an athlete without a trial number starts at 1.
    s.trialNumber = a->nextTrial == 0 ? 1 : a->nextTrial;
    if (seriesSize_ > 0) s.jumpsPerSet = seriesSize_;
    return s;
}

}  // namespace brumo
