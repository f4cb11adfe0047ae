// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SeriesStatistics.h"

#include <vector>

#include "core/DropJumps.h"
#include "core/JumpType.h"

namespace brumo {

// Gathers the figures of a whole series and hands them out for graphs and tables. Compute fills
// one object from the series: flight, height and power in every case, then contact time with
// either the RJ index or the RSI. Graph and Columns afterwards only select among those results, so
// the rebound flag given to them should match the series that was computed.
const JumpStatistics& SeriesStatistics::Graph(int k, bool reboundSeries) const {
    switch (k) {
        case 0:
            return flight;
        case 1:
            return height;
        default:
            return reboundSeries ? rj : power;
    }
}

// Each column points into this object, so the list must not outlive it, and a later Compute into
// the same object changes what the columns show. Height is stored in metres and scaled by 100:
// 0.31 is shown as 31.
std::vector<SeriesStatistics::Column> SeriesStatistics::Columns(bool withPower,
                                                                bool reboundSeries) const {
    std::vector<Column> list = {{JumpField::kFlight, &flight, 1.0},
                                {JumpField::kHeight, &height, 100.0}};
    if (withPower) list.push_back({JumpField::kPower, &power, 1.0});
    if (reboundSeries) {
        list.push_back({JumpField::kContact, &contact, 1.0});
        list.push_back({JumpField::kRj, &rj, 1.0});
    } else if (drop) {
        list.push_back({JumpField::kContact, &contact, 1.0});
        list.push_back({JumpField::kRsi, &rsi, 1.0});
    }
    return list;
}

bool SeriesStatistics::Compute(const ResultSet& series, PowerFormula formula, SeriesStatistics& out,
                               int32_t& error) {
    SeriesStatistics s;
    if (!series.ComputeStatistics(s.flight, s.height, s.power, error, formula)) return false;
    if (series.rebound) {
        std::vector<double> contacts, indices;
        std::vector<uint32_t> jumps;
        // The first jump has no landing before it to measure a contact from, so the loop starts at
        // 2.
        for (uint32_t k = 2; k <= series.GetJumpCount(); ++k) {
            const ReboundValues v = ReboundJumps::Of(series, k, series.breaks);
            if (!v.hasContact) continue;
            contacts.push_back(v.contactSeconds);
            indices.push_back(v.rjIndex);
            // Skipped jumps make index and jump number differ: if jump 3 of 2, 3 and 4 has no
            // contact, index 1 holds jump 4. The numbers therefore travel beside the values.
            jumps.push_back(k);
        }
        s.contact = JumpStatistics::Of(contacts, jumps);
        s.rj = JumpStatistics::Of(indices, jumps);
        s.rebound = ReboundJumps::Statistics(series, series.breaks);
    } else if (JumpTypes::Of(series) == JumpType::kDj) {
        std::vector<double> contacts, indices;
        std::vector<uint32_t> jumps;
        for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
            const DropValues v = DropJumps::Of(series, k);
            if (!v.hasContact) continue;
            contacts.push_back(v.contactSeconds);
            indices.push_back(v.rsi);
            jumps.push_back(k);
        }
        // Set even when no jump has a contact time, so that Columns still lists the drop jump
        // columns.
        s.drop = true;
        s.contact = JumpStatistics::Of(contacts, jumps);
        s.rsi = JumpStatistics::Of(indices, jumps);
    }
    // Assigned only after everything succeeded; the early return above leaves the caller's object
    // untouched.
    out = s;
    return true;
}

}  // namespace brumo
