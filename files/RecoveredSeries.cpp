// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecoveredSeries.h"

#include <sys/stat.h>

#include <cstdio>

#include "files/CBrumoResultIo.h"
#include "platform/DataFolder.h"

namespace brumo {

std::string RecoveredSeries::FreeName(const std::string& folder, const ResultSet& series) {
    const auto& t = series.startTime;
    char stem[40];
    std::snprintf(stem, sizeof stem, "20%02u%02u%02u-%02u%02u%02u", t[0] % 100u, t[1] % 100u,
                  t[2] % 100u, t[3] % 100u, t[4] % 100u, t[5] % 100u);
    struct stat st {};
    std::string name = std::string(stem) + ".csv";
    for (int n = 2; ::lstat((folder + name).c_str(), &st) == 0; ++n) {
        name = std::string(stem) + "-" + std::to_string(n) + ".csv";
    }
    return folder + name;
}

bool RecoveredSeries::Write(const std::string& dataFolder, const ResultSet& series,
                            std::string& path, int32_t& error) {
    const std::string folder = dataFolder + kFolder + "/";
    if (int e = DataFolder::MakeSure(folder); e != 0) {
        path = folder;
        error = e;
        return false;
    }
    path = FreeName(folder, series);
    return CBrumoResultIo::Save(path, series, error);
}

}  // namespace brumo
