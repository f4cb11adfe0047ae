// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultSet.h"

#include <cmath>
#include <ctime>

#include "core/ResultErrorText.h"

namespace brumo {

CalendarTime CalendarTime::Now() {
    CalendarTime t;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
        return t;  // month 0: not a valid reading
    }
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

void ResultSet::Reset() {
    instants.clear();
    startTime.fill(0);
    subjectNumber = 0;
    subjectName.clear();
    personName.clear();
    rebound = false;
    breaks.clear();
    type = JumpType::kCmj;
    dropCm = 0;
    testSeconds = 0;
    drops.clear();
    subjectWeightKg = 0.0f;
    trialNumber = 0;
    instantCapacity = 0;
}

std::vector<int32_t> ResultSet::BeginSeries(const MeasurementSettings& settings) {
    std::vector<int32_t> codes;
    Reset();
    if (settings.subjectNumber != 0) {
        subjectNumber = settings.subjectNumber;
    } else {
        codes.push_back(kResultBadSubjectNumber);
    }
    subjectName = settings.subjectName;
    personName = settings.personName;
    // The file keeps the weight to three decimals and refuses 0.000: a
    // weight that would be written so could never be loaded again.
    if (settings.subjectWeightKg >= kLeastWeightKg) {
        subjectWeightKg = settings.subjectWeightKg;
    } else {
        codes.push_back(kResultBadWeight);
    }
    if (settings.trialNumber != 0) {
        trialNumber = settings.trialNumber;
    } else {
        codes.push_back(kResultBadTrialNumber);
    }
    if (settings.jumpsPerSet != 0) {
        // The reservation is bounded; a larger series still grows on demand.
        instantCapacity = 2 * settings.BoundedJumpsPerSet();
        instants.clear();
        instants.reserve(instantCapacity);
    } else {
        codes.push_back(kResultReserveFailed);
    }
    return codes;
}

void ResultSet::StampStartTime(const CalendarTime& now) {
    if (now.month < 1 || now.month > 12 || now.day < 1 || now.day > 31 || now.hour < 0 ||
        now.hour > 23 || now.minute < 0 || now.minute > 59 || now.second < 0 ||
        now.second > 59 || now.year < 0) {
        return;
    }
    startTime = StartTime{{static_cast<uint8_t>(now.year % 100), static_cast<uint8_t>(now.month),
                           static_cast<uint8_t>(now.day), static_cast<uint8_t>(now.hour),
                           static_cast<uint8_t>(now.minute), static_cast<uint8_t>(now.second)}};
}

double ResultSet::FlightSeconds(uint32_t takeOff, uint32_t landing) {
    // Unsigned difference: a counter wrap between the two edges still gives
    // the true duration.
    uint32_t d = landing - takeOff;
    return static_cast<double>(d) / 1000000.0;
}

double ResultSet::HeightMetres(double t) {
    // g/8 with g = 9.81, multiplied in this order so results match the
    // stations that wrote the existing files.
    return (t * 1.22625) * t;
}

bool ResultSet::GetJumpValues(uint32_t k, JumpValues& values) const {
    if (k < 1 || k > GetJumpCount()) {
        return false;
    }
    uint32_t a = instants[2 * k - 2];
    uint32_t b = instants[2 * k - 1];
    values.takeOffSeconds = static_cast<double>(a) / 1000000.0;
    values.landingSeconds = static_cast<double>(b) / 1000000.0;
    values.flightSeconds = FlightSeconds(a, b);
    values.heightMetres = HeightMetres(values.flightSeconds);
    return true;
}


bool ResultSet::ComputeStatistics(JumpStatistics& flight, JumpStatistics& height,
                                  JumpStatistics& power, int32_t& error,
                                  PowerFormula formula) const {
    error = 0;
    const uint32_t n = GetJumpCount();
    flight = height = power = JumpStatistics{};
    if (n == 0) {
        return true;
    }
    std::vector<double> flights(n);
    std::vector<double> heights(n);
    std::vector<double> watts(n);
    bool powered = false;
    for (uint32_t k = 1; k <= n; ++k) {
        JumpValues values;
        if (!GetJumpValues(k, values)) {
            error = kResultCoefficientFailed;
            return false;
        }
        flights[k - 1] = values.flightSeconds;
        heights[k - 1] = values.heightMetres;
        powered = PowerFormulas::Watts(formula, values.heightMetres, subjectWeightKg, watts[k - 1]);
    }
    flight = JumpStatistics::Of(flights);
    height = JumpStatistics::Of(heights);
    if (powered) {
        power = JumpStatistics::Of(watts);
        return true;
    }
    // No power formula: every value is 0, so every jump ties and the last wins.
    power.maximumPosition = static_cast<double>(n);
    power.minimumPosition = static_cast<double>(n);
    return true;
}

}  // namespace brumo
