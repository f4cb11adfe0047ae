// SPDX-License-Identifier: GPL-3.0-or-later
// Drop jumps: the athlete steps off a box onto the mat and jumps at once.
// The landing from the box begins the contact, the take-off ends it, and
// the reactive strength index is the height (m) over that contact (s), the
// RJ index's one function. Of a profile of box heights the best is the one
// whose best RSI is highest.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ResultSet.h"

namespace brumo {

struct DropValues {
    bool hasContact = false;
    double contactSeconds = 0.0;
    double heightMetres = 0.0;
    double rsi = 0.0;
};

// One box height of a drop-jump profile: the best RSI and the best height
// measured from it.
struct DropStep {
    uint32_t dropCm = 0;
    double bestRsi = 0.0;
    double bestHeightMetres = 0.0;
};

class DropJumps {
public:
    // Jump k (1-based) of `series`; no contact without its landing from the box.
    static DropValues Of(const ResultSet& series, uint32_t k);
    // The series' best RSI and best height; none without a jump with a
    // contact.
    static std::optional<DropStep> Best(const ResultSet& series);
    // The box height of the profile with the highest RSI (the first of
    // equals); none for an empty profile.
    static std::optional<uint32_t> BestDrop(const std::vector<DropStep>& profile);
};

}  // namespace brumo
