// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of a jump test's own terms and of what its instants may say,
// asked by every front end, the result file's reader and the controller:
// a drop jump's box height, a timed test's time, and the longest contact
// from the box that is still a drop jump (a longer one, or one whose
// take-off came before its landing on the device's clock, is a lie of the
// instants, never a contact).
#pragma once

#include <cstdint>

namespace brumo {

class JumpTestTerms {
public:
    static constexpr uint32_t kMinDropCm = 1;
    static constexpr uint32_t kMaxDropCm = 200;
    static constexpr uint32_t kMinTestSeconds = 5;
    static constexpr uint32_t kMaxTestSeconds = 60;
    static constexpr uint32_t kMaxDropContactUs = 2000000;

    static constexpr bool DropCm(uint32_t cm) { return cm >= kMinDropCm && cm <= kMaxDropCm; }
    static constexpr bool TestSeconds(uint32_t s) { return s >= kMinTestSeconds && s <= kMaxTestSeconds; }
    // The contact from the landing from the box to the take-off, on the
    // device's free-running clock (modulo 2^32, as every interval): none
    // above the bound, and none of no time at all.
    static constexpr bool DropContact(uint32_t landingUs, uint32_t takeOffUs) {
        const uint32_t contact = takeOffUs - landingUs;
        return contact > 0 && contact <= kMaxDropContactUs;
    }
};

}  // namespace brumo
