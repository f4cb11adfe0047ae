// SPDX-License-Identifier: GPL-3.0-or-later
// What loading a result file does to the station once the file was read:
// the statistics, the subject and series size taken into the settings, the
// graphs' axis divided by the loaded jumps, and the automatic ranges set to
// the data's extremes. Shared by the load command and `brumotimer-cli render`.
#pragma once

#include <cstdint>

#include "core/SeriesStatistics.h"
#include "core/StationDocument.h"

namespace brumo {

class LoadedSeries {
public:
    // Makes `series` the document's series, its `statistics` computed
    // already (SeriesStatistics::Compute with the document's power formula).
    static void Take(StationDocument& doc, ResultSet series, const SeriesStatistics& statistics);
};

}  // namespace brumo
