// SPDX-License-Identifier: GPL-3.0-or-later
// Squat against countermovement: on a day with both a squat jump series and
// a countermovement series (without arm swing) of one athlete, the
// eccentric utilisation ratio is the countermovement jump's best height
// over the squat jump's. Kept over time, one a day, oldest first.
#pragma once

#include <QString>
#include <vector>

#include "library/AthleteLibrary.h"

namespace brumo {

struct EurDay {
    QString day;  // "YYYY-MM-DD"
    double cmjBestCm = 0.0;
    double sjBestCm = 0.0;
    double ratio = 0.0;
};

class EccentricUtilisation {
public:
    // One athlete's history rows (any order).
    static std::vector<EurDay> Of(const std::vector<HistoryRow>& rows);
};

}  // namespace brumo
