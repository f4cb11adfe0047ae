// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SessionBoard.h"

#include <algorithm>

namespace brumo {

std::vector<BoardRow> SessionBoard::Of(const std::vector<BoardEntry>& entries) {
    std::vector<BoardRow> rows;
    std::vector<double> baselines;
    for (const BoardEntry& e : entries) {
        BoardRow r;
        r.subject = e.subject;
        r.name = e.name;
        r.absent = e.absent;
        r.jumps = static_cast<int>(e.values.size());
        if (!e.values.empty()) {
            double sum = 0.0;
            for (double v : e.values) sum += v;
            r.best = *std::max_element(e.values.begin(), e.values.end());
            r.mean = sum / static_cast<double>(e.values.size());
        }
        r.baseline = Readiness::BaselineOf(e.previousDailyBests);
        if (r.baseline) baselines.push_back(r.baseline->value);
        rows.push_back(std::move(r));
    }
    const std::optional<double> swc = Readiness::SmallestWorthwhileChange(baselines);
    for (BoardRow& r : rows) {
        if (!r.best) continue;
        r.flag = Readiness::Judge(r.baseline, swc, *r.best);
        r.rank = 1;
        for (const BoardRow& other : rows) {
            if (other.best && *other.best > *r.best) ++r.rank;
        }
    }
    return rows;
}

}  // namespace brumo
