// SPDX-License-Identifier: GPL-3.0-or-later
// `brumotimer-cli library group ...`: the athletes a coach tests together.
#pragma once

#include <string>
#include <vector>

#include "library/AthleteLibrary.h"

namespace brumo::cli {

// The usage lines of the group commands (part of the library's help).
extern const char kGroupHelp[];

// `words`: what follows "group" (add NAME N..., remove NAME [N...], list,
// members NAME). A usage error is said and returns the usage status.
int Group(AthleteLibrary& library, const std::vector<std::string>& words);
// Whether `words` (after "group") are a group command that changes nothing.
bool GroupReads(const std::vector<std::string>& words);

}  // namespace brumo::cli
