// SPDX-License-Identifier: GPL-3.0-or-later
// Where a series that was never saved goes when the operator does not take
// it back into the station: a result file in the data folder's "recovered"
// folder, named after the series' start time, never replacing a file.
#pragma once

#include <cstdint>
#include <string>

#include "core/ResultSet.h"

namespace brumo {

class RecoveredSeries {
public:
    static constexpr const char* kFolder = "recovered";

    // Writes `series` into `dataFolder` + "recovered/"; `path` is the file
    // written. False with the result file's code (or an errno) in `error`.
    static bool Write(const std::string& dataFolder, const ResultSet& series, std::string& path,
                      int32_t& error);
    // Keeps a damaged journal's bytes beside the series recovered from it
    // (`resultPath` with ".journal" for ".csv"); `path` is the copy.
    static bool KeepJournal(const std::string& resultPath, const std::string& bytes,
                            std::string& path, int& error);
    // The file name for `series`: "YYYYMMDD-HHMMSS" of its start time, with
    // "-2", "-3", ... when such a file is there already.
    static std::string FreeName(const std::string& folder, const ResultSet& series);
    // Whether a result file is one written here (in a "recovered" folder).
    static bool IsRecovered(const std::string& path);
};

}  // namespace brumo
