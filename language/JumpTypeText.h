// SPDX-License-Identifier: GPL-3.0-or-later
// A jump type as a coach reads it ("CMJ", "RJ (時間)") and the unit its
// trend is drawn in (cm of height, the RJ index's m/s for rebound types),
// and a timed test's power as the window and the reports say it.
#pragma once

#include <QString>

#include "core/BoscoPower.h"
#include "core/JumpType.h"
#include "core/ResultSet.h"

namespace brumo {

class JumpTypeText {
public:
    static QString Shown(JumpType type);
    static QString TrendUnit(JumpType type);
    // A series' type with what it was measured with: "DJ (台 40 cm)",
    // "RJ (時間) 15 秒".
    static QString Described(const ResultSet& series);
    // "平均パワー 22.31 W/kg" (a dash without a value); empty for a series
    // that is not a timed test.
    static QString Bosco(const BoscoSummary& bosco);
    // "15 秒ごと 24.10 / 22.00 / 20.31 / 18.22 W/kg"; empty without parts.
    static QString BoscoParts(const BoscoSummary& bosco);
};

}  // namespace brumo
