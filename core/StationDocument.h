// SPDX-License-Identifier: GPL-3.0-or-later
// The data a station works on: the settings, the current series and the two
// series values. The document of the application adds loading and storing.
#pragma once

#include <cstdint>
#include <string>

#include "core/PowerFormula.h"
#include "core/ResultSet.h"
#include "core/SavePhase.h"
#include "settings/MeasurementSettings.h"

namespace brumo {

struct StationDocument {
    MeasurementSettings settings;
    ResultSet series;
    // Where the series stands with its result file (resultSaved: no
    // finished result waits to be saved; and whether it is in a file).
    SavePhase phase;
    // The number of jumps the graphs' horizontal axis is divided into.
    uint32_t graphJumpCount = 0;
    // How power is estimated (the user's profile or --power; none by
    // default, never in the settings file).
    PowerFormula powerFormula = PowerFormula::kNone;
    // New series are rebound jumps (the profile or --rebound; off by default).
    bool rebound = false;
    // The jump type of new series (countermovement by default; a rebound
    // type goes with `rebound`), a drop jump's box height and a timed
    // test's seconds.
    JumpType jumpType = JumpType::kCmj;
    uint32_t dropCm = 0;
    uint32_t testSeconds = 0;
    // The testing session the series are measured in (its library id; empty
    // outside a testing day): the library records each series under it.
    std::string testingSession;
};

}  // namespace brumo
