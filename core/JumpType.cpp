// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JumpType.h"

namespace brumo {
namespace {

// Turns jump types into stored codes and back; Code indexes this array by enumerator value, so its
// order must follow JumpType.
constexpr std::string_view kCodes[] = {"cmj", "sj", "cmj-arms", "dj", "rj", "rj-time"};

}  // namespace

std::string_view JumpTypes::Code(JumpType type) {
    return kCodes[static_cast<int>(type)];
}

std::optional<JumpType> JumpTypes::Parse(std::string_view code) {
    for (JumpType t : kAll) {
        if (Code(t) == code) return t;
    }
    return std::nullopt;
}

JumpType JumpTypes::Of(const ResultSet& series) {
    // The rebound flag decides only for kCmj; another type overrides it.
    return series.type == JumpType::kCmj ? Implied(series) : series.type;
}

}  // namespace brumo
