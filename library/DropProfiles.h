// SPDX-License-Identifier: GPL-3.0-or-later
// Drop-jump profiles from an athlete's history: each day's drop-jump series
// taken together by box height (the best RSI and the best height from each
// box, several series from one box counting as one), lowest box first.
#pragma once

#include <QString>
#include <vector>

#include "core/DropJumps.h"
#include "library/AthleteLibrary.h"

namespace brumo {

struct DropProfileDay {
    QString day;  // "YYYY-MM-DD"
    std::vector<DropStep> steps;
};

class DropProfiles {
public:
    // One athlete's history rows (any order); days oldest first, only days
    // with a drop jump that has a contact.
    static std::vector<DropProfileDay> Of(const std::vector<HistoryRow>& rows);
};

}  // namespace brumo
