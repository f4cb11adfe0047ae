// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/DropProfiles.h"

#include <algorithm>
#include <map>

#include "library/LibraryTime.h"

namespace brumo {

// Groups the drop-jump rows that have a contact time by day and box height, then copies the groups
// out. The sorted maps give the order, whatever that of the rows; no matching row gives an empty
// result.
std::vector<DropProfileDay> DropProfiles::Of(const std::vector<HistoryRow>& rows) {
    std::map<QString, std::map<uint32_t, DropStep>> days;  // by day, by box, in order
    for (const HistoryRow& r : rows) {
        if (r.kind != JumpType::kDj || r.rjJumps == 0) continue;
        DropStep& step = days[LibraryTime::Day(r.startedAt)][r.dropCm];
        step.dropCm = r.dropCm;
        // The two bests are independent: series of 1.8 with 30 cm and 1.5 with 32 cm give 1.8 and
        // 0.32 m.
        step.bestRsi = std::max(step.bestRsi, r.bestRj);
        step.bestHeightMetres = std::max(step.bestHeightMetres, r.bestHeightCm / 100.0);
    }
    std::vector<DropProfileDay> out;
    for (const auto& [day, boxes] : days) {
        DropProfileDay d{day, {}};
        for (const auto& [cm, step] : boxes) d.steps.push_back(step);
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace brumo
