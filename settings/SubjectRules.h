// SPDX-License-Identifier: GPL-3.0-or-later
// What the subject fields of a series may hold, asked by the conditions
// dialog and by the command line alike. The two differ only in their bounds:
// the dialog measures at most 10 jumps a series, the command line long
// rebound and timed runs; the command line also refuses a weight no person
// has (a typing slip such as 6500 for 65.00).
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "settings/MeasurementSettings.h"

namespace brumo {

struct SubjectRules {
    uint32_t maxJumps;
    double minWeightKg;  // a weight must also be above 0
    double maxWeightKg;

    static constexpr uint32_t kMaxNumber = 0xFFFFFFFFu;  // subject and trial numbers

    static constexpr SubjectRules Dialog() {
        return {10, 0.0, std::numeric_limits<double>::infinity()};
    }
    static constexpr SubjectRules CommandLine() { return {kJumpsPerSetBound, 0.001, 1000.0}; }

    // A subject's or a trial's number.
    static bool NumberOk(int64_t n) { return n >= 1 && n <= int64_t{kMaxNumber}; }
    // A name on one line: not empty, no control character (it would break
    // the result file's line).
    static bool NameOk(std::string_view typed);
    bool WeightOk(double kg) const { return kg > 0.0 && kg >= minWeightKg && kg <= maxWeightKg; }
    bool JumpsOk(int64_t n) const { return n >= 1 && n <= int64_t{maxJumps}; }
    static bool UnweightOk(int64_t ms) { return ms >= 1 && ms <= int64_t{kUnweightCancelMsMax}; }
};

}  // namespace brumo
