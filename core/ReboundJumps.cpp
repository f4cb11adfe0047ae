// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReboundJumps.h"

#include <algorithm>
#include <vector>

#include "core/LineFit.h"

namespace brumo {

// Derives contact times and RJ indices from a series' stored instants. Of decides whether one jump
// has a usable contact, and Statistics asks it about each jump from the second on, so both apply
// the same exclusions. Jumps without a contact are left out of the means and the fitted line.
double ReboundJumps::ContactSeconds(uint32_t landing, uint32_t takeOff) {
    // Unsigned difference: a counter wrap on the ground still gives the time.
    return static_cast<double>(static_cast<uint32_t>(takeOff - landing)) / 1000000.0;
}

ReboundValues ReboundJumps::Of(const ResultSet& series, uint32_t k,
                               const std::vector<uint32_t>& breaks, double contactLimitSeconds) {
    ReboundValues v;
    JumpValues jump;
    if (k < 2 || !series.GetJumpValues(k, jump)) return v;
    if (std::find(breaks.begin(), breaks.end(), k) != breaks.end()) return v;
    // Instants alternate take-off and landing from index 0. For k = 3 the previous landing is
    // instants[3] and this take-off instants[4].
    const uint32_t landing = series.instants[2 * (k - 2) + 1];
    const uint32_t takeOff = series.instants[2 * (k - 1)];
    const double contact = ContactSeconds(landing, takeOff);
    // A contact exactly at the limit still counts.
    if (!(contact > 0.0) || contact > contactLimitSeconds) return v;
    v.hasContact = true;
    v.contactSeconds = contact;
    v.rjIndex = Index(jump.heightMetres, contact);
    return v;
}

ReboundStatistics ReboundJumps::Statistics(const ResultSet& series,
                                           const std::vector<uint32_t>& breaks,
                                           double contactLimitSeconds) {
    ReboundStatistics s;
    double sumRj = 0, sumContact = 0;
    std::vector<double> jumps, indices;
    for (uint32_t k = 2; k <= series.GetJumpCount(); ++k) {
        const ReboundValues v = Of(series, k, breaks, contactLimitSeconds);
        if (!v.hasContact) continue;
        ++s.jumps;
        if (s.firstJump == 0) s.firstJump = k;
        s.lastJump = k;
        sumRj += v.rjIndex;
        sumContact += v.contactSeconds;
        // Strictly greater, so the earliest of equal jumps is kept, and bestRjJump stays 0 when no
        // index is above 0.
        if (v.rjIndex > s.bestRj) {
            s.bestRj = v.rjIndex;
            s.bestRjJump = k;
        }
        // The real jump number is the x value, so skipped jumps leave gaps and the slope remains
        // per jump of the series.
        jumps.push_back(static_cast<double>(k));
        indices.push_back(v.rjIndex);
    }
    if (s.jumps == 0) return s;
    const double n = static_cast<double>(s.jumps);
    s.meanRj = sumRj / n;
    s.meanContactSeconds = sumContact / n;
    LineFit::Line fatigue;
    // A single usable jump gives no line, and hasSlope stays false.
    if (LineFit::Fit(jumps, indices, 0.0, fatigue)) {
        s.hasSlope = true;
        s.rjSlopePerJump = fatigue.slope;
        s.rjIntercept = fatigue.intercept;
    }
    return s;
}

}  // namespace brumo
