// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DropJumps.h"

#include <algorithm>

#include "core/JumpTestTerms.h"
#include "core/ReboundJumps.h"

namespace brumo {

DropValues DropJumps::Of(const ResultSet& series, uint32_t k) {
    DropValues v;
    JumpValues jump;
    if (!series.GetJumpValues(k, jump)) return v;
    // Set before the contact is checked, so a jump without a usable contact still reports its
    // height.
    v.heightMetres = jump.heightMetres;
    // The list of box landings can be shorter than the list of jumps; entry k - 1 belongs to the
    // take-off at instants[2 * (k - 1)].
    if (k > series.drops.size()) return v;
    // Instants out of order or a contact no drop jump has: no contact.
    if (!JumpTestTerms::DropContact(series.drops[k - 1], series.instants[2 * (k - 1)])) return v;
    v.hasContact = true;
    v.contactSeconds =
        ReboundJumps::ContactSeconds(series.drops[k - 1], series.instants[2 * (k - 1)]);
    v.rsi = ReboundJumps::Index(v.heightMetres, v.contactSeconds);
    return v;
}

std::optional<DropStep> DropJumps::Best(const ResultSet& series) {
    std::optional<DropStep> best;
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
        const DropValues v = Of(series, k);
        if (!v.hasContact) continue;
        // The two bests are kept apart and may come from different jumps: RSI 1.5 at 0.30 m and
        // 1.4 at 0.32 m give 1.5 and 0.32 m.
        if (!best) best = DropStep{series.dropCm, v.rsi, v.heightMetres};
        best->bestRsi = std::max(best->bestRsi, v.rsi);
        best->bestHeightMetres = std::max(best->bestHeightMetres, v.heightMetres);
    }
    return best;
}

std::optional<uint32_t> DropJumps::BestDrop(const std::vector<DropStep>& profile) {
    std::optional<uint32_t> drop;
    double rsi = 0.0;
    for (const DropStep& s : profile) {
        // The first step is taken even when its RSI is 0.
        if (!drop || s.bestRsi > rsi) {
            drop = s.dropCm;
            rsi = s.bestRsi;
        }
    }
    return drop;
}

}  // namespace brumo
