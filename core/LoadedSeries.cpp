// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoadedSeries.h"

namespace brumo {

bool LoadedSeries::Adopt(StationDocument& doc, ResultSet series, SeriesStatistics& statistics,
                         int32_t& error) {
    SeriesStatistics computed;
    if (!series.ComputeStatistics(computed.flight, computed.height, computed.power, error,
                                  doc.powerFormula)) {
        return false;
    }
    statistics = computed;
    MeasurementSettings& s = doc.settings;
    const uint32_t n = series.GetJumpCount();
    doc.graphJumpCount = n;
    s.jumpsPerSet = n;
    s.subjectNumber = series.subjectNumber;
    s.subjectName = series.subjectName;
    s.personName = series.personName;
    s.subjectWeightKg = series.subjectWeightKg;
    s.trialNumber = series.trialNumber;
    const JumpStatistics* byGraph[kGraphSlots] = {&statistics.flight, &statistics.height,
                                                  &statistics.power};
    for (int k = 0; k < kGraphSlots; ++k) {
        if (s.graphRangeType[k] != 1) continue;
        s.effectiveRangeUpper[k] = static_cast<float>(byGraph[k]->maximum);
        s.effectiveRangeLower[k] = static_cast<float>(byGraph[k]->minimum);
    }
    doc.series = std::move(series);
    doc.resultSaved = false;
    return true;
}

}  // namespace brumo
