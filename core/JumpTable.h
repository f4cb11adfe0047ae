// SPDX-License-Identifier: GPL-3.0-or-later
// The table of a series' jumps as reports and spreadsheets give it: which
// columns a series has (power with a formula and a weight to put in it,
// contact time and RJ index for rebound jumps), their titles and units,
// the decimals the station writes, and each jump's value. One rule for the
// PDF report, the CSV and the XLSX export.
#pragma once

#include <cstdint>
#include <vector>

#include "core/PowerFormula.h"
#include "core/ResultSet.h"

namespace brumo {

enum class JumpField { kNumber, kTakeOff, kLanding, kFlight, kHeight, kPower, kContact, kRj, kRsi };

struct JumpColumn {
    // The title in the station's Japanese (translated in context "JumpTable").
    const char* title;
    const char* unit;  // "sec", "cm", "W", "m/s"; "" for the jump number
    int decimals;
};

class JumpTable {
public:
    JumpTable(const ResultSet& series, PowerFormula formula);

    const std::vector<JumpField>& Fields() const { return fields_; }
    uint32_t Jumps() const { return series_.GetJumpCount(); }
    static JumpColumn Column(JumpField field);
    // Jump `k` (1-based); false when it has none (a rebound's first jump has
    // no contact time) or k is outside the series.
    bool Value(uint32_t k, JumpField field, double& out) const;

private:
    const ResultSet& series_;
    PowerFormula formula_;
    std::vector<JumpField> fields_;
};

}  // namespace brumo
