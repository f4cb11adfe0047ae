// SPDX-License-Identifier: GPL-3.0-or-later
// A jump type as a coach reads it ("CMJ", "RJ (時間)") and the unit its
// trend is drawn in (cm of height, the RJ index's m/s for rebound types).
#pragma once

#include <QString>

#include "core/JumpType.h"

namespace brumo {

class JumpTypeText {
public:
    static QString Shown(JumpType type);
    static QString TrendUnit(JumpType type);
};

}  // namespace brumo
