// SPDX-License-Identifier: GPL-3.0-or-later
// Rebound jumps: the athlete lands and takes off again at once. For jump k
// (k >= 2) the contact time is its take-off less the landing of jump k-1 on
// the device's free-running clock (modulo 2^32, as flight times are), and
// the RJ index is the height (m) over the contact time (s). A jump without a
// contact time: the first, one after a break (the operator's arming, a
// redo, a time-out, an unweighting) and one whose contact is above the
// limit (the athlete stood).
#pragma once

#include <cstdint>
#include <vector>

#include "core/ResultSet.h"

namespace brumo {

struct ReboundValues {
    bool hasContact = false;
    double contactSeconds = 0.0;
    double rjIndex = 0.0;  // height (m) / contact (s)
};

struct ReboundStatistics {
    uint32_t jumps = 0;  // with a contact time
    double bestRj = 0.0;
    uint32_t bestRjJump = 0;  // 1-based; 0 without one
    double meanRj = 0.0;
    double meanContactSeconds = 0.0;
    // The least-squares slope of the RJ index per jump (fatigue); false
    // below two jumps with a contact time.
    bool hasSlope = false;
    double rjSlopePerJump = 0.0;
    double rjIntercept = 0.0;  // the fitted RJ index at jump 0
    uint32_t firstJump = 0, lastJump = 0;  // the first and last with a contact time
    double FittedRj(uint32_t k) const { return rjIntercept + rjSlopePerJump * k; }
};

class ReboundJumps {
public:
    static constexpr double kDefaultContactLimitSeconds = 1.0;

    static double ContactSeconds(uint32_t landing, uint32_t takeOff);
    // The reactive strength: a height (m) over the contact before it (s);
    // the RJ index of a rebound jump and a drop jump's RSI alike.
    static double Index(double heightMetres, double contactSeconds) {
        return contactSeconds > 0.0 ? heightMetres / contactSeconds : 0.0;
    }
    // Jump k of `series`; `breaks` lists the jumps that follow a break.
    static ReboundValues Of(const ResultSet& series, uint32_t k, const std::vector<uint32_t>& breaks,
                            double contactLimitSeconds = kDefaultContactLimitSeconds);
    static ReboundStatistics Statistics(const ResultSet& series, const std::vector<uint32_t>& breaks,
                                        double contactLimitSeconds = kDefaultContactLimitSeconds);
};

}  // namespace brumo
