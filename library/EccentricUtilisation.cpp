// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/EccentricUtilisation.h"

#include <algorithm>
#include <map>

#include "library/LibraryTime.h"

namespace brumo {

// Folds the rows into one entry a day holding the best height of each jump type, then drops the
// days that lack either. The map's sorted day keys give the result its order.
std::vector<EurDay> EccentricUtilisation::Of(const std::vector<HistoryRow>& rows) {
    std::map<QString, EurDay> days;  // by day, in order
    for (const HistoryRow& r : rows) {
        if (r.jumps == 0 || (r.kind != JumpType::kCmj && r.kind != JumpType::kSj)) continue;
        EurDay& d = days[LibraryTime::Day(r.startedAt)];
        double& best = r.kind == JumpType::kCmj ? d.cmjBestCm : d.sjBestCm;
        best = std::max(best, r.bestHeightCm);
    }
    std::vector<EurDay> out;
    for (auto& [day, d] : days) {
        // Both heights start at 0.0, so this also keeps zero out of the divisor; bests of 36 and
        // 30 cm give a ratio of 1.2.
        if (d.cmjBestCm <= 0.0 || d.sjBestCm <= 0.0) continue;
        d.day = day;
        d.ratio = d.cmjBestCm / d.sjBestCm;
        out.push_back(d);
    }
    return out;
}

}  // namespace brumo
