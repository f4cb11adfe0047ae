// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli library chart: an athlete's trend (and a second athlete's
// beside it) drawn as the history window draws it, written as PNG without a
// display server.
#pragma once

#include <cstdint>
#include <string>

#include "library/AthleteLibrary.h"

namespace brumo::cli {

class LibraryChart {
public:
    // `versus` 0: one athlete. The command's status (kOk, kFailed).
    static int Write(const AthleteLibrary& library, uint32_t subject, uint32_t versus,
                     const std::string& png, int width, int height);
};

}  // namespace brumo::cli
