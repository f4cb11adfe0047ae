// SPDX-License-Identifier: GPL-3.0-or-later
// The kind of jump a series measures. The library keeps it by its code so
// that trends never mix a rebound series' heights with a countermovement
// jump's; a series read from a result file is a rebound series when the
// file says so, else a countermovement jump.
#pragma once

#include <optional>
#include <string_view>

#include "core/JumpTypeId.h"
#include "core/ResultSet.h"

namespace brumo {

class JumpTypes {
public:
    static constexpr JumpType kAll[] = {JumpType::kCmj, JumpType::kSj, JumpType::kCmjArms,
                                        JumpType::kDj,  JumpType::kRj, JumpType::kRjTime};
    // The stored code: "cmj", "sj", "cmj-arms", "dj", "rj", "rj-time".
    static std::string_view Code(JumpType type);
    static std::optional<JumpType> Parse(std::string_view code);
    // The type of a series as the station measured or read it: its own, or
    // for a series that names none a rebound series' or a countermovement
    // jump's (as files before the types were written).
    static JumpType Of(const ResultSet& series);
    // Whether `series` names its type beyond what its mode says (the result
    // file's and the journal's type line is written only then, so files of
    // the first two types stay as they always were).
    static bool Named(const ResultSet& series) { return Of(series) != Implied(series); }
    static JumpType Implied(const ResultSet& series) {
        return series.rebound ? JumpType::kRj : JumpType::kCmj;
    }
    // Rebound types: their value per jump is the RJ index, not a height.
    static bool Rebound(JumpType type) { return type == JumpType::kRj || type == JumpType::kRjTime; }
};

}  // namespace brumo
