// SPDX-License-Identifier: GPL-3.0-or-later
// One series of jumps: who jumped, when the series started and the raw capture
// instants in microseconds. Flight time, height and statistics are derived.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/JumpStatistics.h"
#include "core/PowerFormula.h"
#include "core/StartTime.h"
#include "core/JumpTypeId.h"
#include "settings/MeasurementSettings.h"

namespace brumo {

// A local calendar reading; month is 1..12, year the full year.
struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static CalendarTime Now();
};

struct JumpValues {
    double takeOffSeconds = 0.0;
    double landingSeconds = 0.0;
    double flightSeconds = 0.0;
    double heightMetres = 0.0;
};

class ResultSet {
public:
    // The least weight a result file shows as more than 0.000 kg.
    static constexpr float kLeastWeightKg = 0.0005f;

    // year % 100, month, day, hour, minute, second; all 0 until stamped.
    StartTime startTime{};
    uint32_t subjectNumber = 0;
    std::string subjectName;  // code page 932 bytes, as the result file holds them
    // The whole name (UTF-8) when code page 932 cannot hold it; empty when
    // subjectName says it all.
    std::string personName;
    float subjectWeightKg = 0.0f;
    uint32_t trialNumber = 0;
    uint32_t instantCapacity = 0;
    // Take-off of jump k at 2k-2, landing at 2k-1; an odd length ends in a
    // take-off still in the air. Never normalised across the counter wrap.
    std::vector<uint32_t> instants;
    // Rebound jumps: the athlete jumps on at once after each landing, and
    // jumps k >= 2 have a contact time (ReboundJumps). `breaks` are the
    // jumps that follow a break (the operator's arming, a redo, a time-out,
    // an unweighting, a missed landing): no contact time.
    bool rebound = false;
    std::vector<uint32_t> breaks;
    // The kind of jump (JumpTypes::Of reads it); the countermovement jump
    // unless the operator chose another. A drop jump's box height and a
    // timed rebound test's time, 0 for other types.
    JumpType type = JumpType::kCmj;
    uint32_t dropCm = 0;
    uint32_t testSeconds = 0;
    // Drop jumps: the landing from the box before jump k's take-off at
    // k-1 (one past the jumps while the athlete is on the mat after it).
    std::vector<uint32_t> drops;
    // Drops of jumps no longer stored are dropped too.
    void KeepDropsOfJumps() {
        if (drops.size() > GetJumpCount()) drops.resize(GetJumpCount());
    }
    void Break() {
        const uint32_t next = GetJumpCount() + 1;
        if (rebound && (breaks.empty() || breaks.back() != next)) breaks.push_back(next);
    }

    void Reset();
    // Prepares an empty series for the subject of `settings`; returns the
    // codes of the failing steps in order (empty when all passed). Every
    // step runs even after an earlier one failed.
    std::vector<int32_t> BeginSeries(const MeasurementSettings& settings);
    void StampStartTime() { StampStartTime(CalendarTime::Now()); }
    // Keeps the previous start time when `now` is not a valid reading.
    void StampStartTime(const CalendarTime& now);

    uint32_t GetJumpCount() const { return static_cast<uint32_t>(instants.size() / 2); }
    // Values of jump k (1-based); false when k is outside 1..GetJumpCount().
    bool GetJumpValues(uint32_t k, JumpValues& values) const;
    // Power by `formula` from each height and the subject's weight; with
    // none (or no weight to put in it) every power value is 0.
    bool ComputeStatistics(JumpStatistics& flight, JumpStatistics& height, JumpStatistics& power,
                           int32_t& error, PowerFormula formula = PowerFormula::kNone) const;

    void AppendInstant(uint32_t instant) { instants.push_back(instant); }
    void RemoveLastInstant() {
        if (!instants.empty()) instants.pop_back();
    }

    static double FlightSeconds(uint32_t takeOff, uint32_t landing);
    static double HeightMetres(double flightSeconds);
};

}  // namespace brumo
