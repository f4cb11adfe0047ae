// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoadedSeries.h"

#include <utility>

namespace brumo {

// Installs a finished series in the document, copying its subject data and jump count into the
// settings so they describe what is shown. Everything needed from the series is read before it is
// moved away, and the phase is finished last.
void LoadedSeries::Take(StationDocument& doc, ResultSet series,
                        const SeriesStatistics& statistics) {
    MeasurementSettings& s = doc.settings;
    const uint32_t n = series.GetJumpCount();
    doc.graphJumpCount = n;
    s.jumpsPerSet = n;
    s.subjectNumber = series.subjectNumber;
    s.subjectName = series.subjectName;
    s.personName = series.personName;
    s.subjectWeightKg = series.subjectWeightKg;
    s.trialNumber = series.trialNumber;
    for (int k = 0; k < kGraphSlots; ++k) {
        // Slots whose range type is not 1 keep their effective limits.
        if (s.graphRangeType[k] != 1) continue;
        const JumpStatistics& graph = statistics.Graph(k, series.rebound);
        s.effectiveRangeUpper[k] = static_cast<float>(graph.maximum);
        s.effectiveRangeLower[k] = static_cast<float>(graph.minimum);
    }
    doc.series = std::move(series);
    doc.phase.Finish();
}

}  // namespace brumo
