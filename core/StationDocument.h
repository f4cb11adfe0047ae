// SPDX-License-Identifier: GPL-3.0-or-later
// The data a station works on: the settings, the current series and the
// series values around them. Read by everyone through the const view below;
// written only by the station session, the controller and the loading of a
// series (their friends here), so no front end can change the series behind
// the controller's back. The document of the application adds loading and
// storing the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/JumpType.h"
#include "core/PowerFormula.h"
#include "core/ResultSet.h"
#include "core/SavePhase.h"
#include "settings/MeasurementSettings.h"

namespace brumo {

class LoadedSeries;
class MeasurementController;
class SeriesKeeper;
class SeriesLife;
class StationSession;

class StationDocument {
public:
    StationDocument() = default;
    // A document of given values (a picture drawn of a series, a test).
    StationDocument(MeasurementSettings s, ResultSet r, PowerFormula power = PowerFormula::kNone,
                    uint32_t graphJumps = 0)
        : settings(std::move(s)),
          series(std::move(r)),
          graphJumpCount(graphJumps),
          powerFormula(power) {}
    virtual ~StationDocument() = default;

    const MeasurementSettings& Settings() const { return settings; }
    const ResultSet& Series() const { return series; }
    const SavePhase& Phase() const { return phase; }
    uint32_t GraphJumpCount() const { return graphJumpCount; }
    PowerFormula Power() const { return powerFormula; }
    JumpType Type() const { return jumpType; }
    // New series are rebound jumps: a rebound type measures them.
    bool Rebound() const { return JumpTypes::Rebound(jumpType); }
    uint32_t DropCm() const { return dropCm; }
    uint32_t TestSeconds() const { return testSeconds; }
    const std::string& TestingSessionId() const { return testingSession; }

protected:
    friend class LoadedSeries;
    friend class MeasurementController;
    friend class SeriesKeeper;
    friend class SeriesLife;
    class SeriesLife;
    friend class StationSession;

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
    // The jump type of new series (countermovement by default), a drop
    // jump's box height and a timed test's seconds.
    JumpType jumpType = JumpType::kCmj;
    uint32_t dropCm = 0;
    uint32_t testSeconds = 0;
    // The testing session the series are measured in (its library id; empty
    // outside a testing day): the library records each series under it.
    std::string testingSession;
};

}  // namespace brumo
