// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete report's page of the jump tests coaches run, after its table
// when the span holds any: the newest day's drop-jump profile drawn (RSI
// and height against box height, the best box marked) with every profile
// day's best box, the eccentric utilisation ratio of each day with both a
// squat and a countermovement series, and each timed test's mean power.
// Newest last; what does not fit the page is the oldest, left out.
#pragma once

#include <QPainter>
#include <vector>

#include "library/AthleteLibrary.h"
#include "library/DropProfiles.h"
#include "library/EccentricUtilisation.h"

namespace brumo {

class JumpTestsPage {
public:
    explicit JumpTestsPage(const std::vector<HistoryRow>& rows);
    bool Empty() const { return drops_.empty() && eur_.empty() && timed_.empty(); }
    // The page's body between the report's margins.
    void Paint(QPainter& p) const;

private:
    std::vector<DropProfileDay> drops_;
    std::vector<EurDay> eur_;
    std::vector<HistoryRow> timed_;  // oldest first
};

}  // namespace brumo
