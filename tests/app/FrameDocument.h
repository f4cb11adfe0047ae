// SPDX-License-Identifier: GPL-3.0-or-later
// What a window's session holds, read by a test as the window shows it: the
// document of the window the test made last (none before).
#pragma once

#include <functional>
#include <string>

#include "core/StationDocument.h"
#include "session/StationSession.h"

namespace brumo::test {

class FrameDocument {
public:
    explicit FrameDocument(std::function<const StationSession*()> session)
        : session_(std::move(session)) {}

    const StationDocument& Doc() const { return session_()->Document(); }
    operator const StationDocument&() const { return Doc(); }
    const MeasurementSettings& Settings() const { return Doc().Settings(); }
    const ResultSet& Series() const { return Doc().Series(); }
    const SavePhase& Phase() const { return Doc().Phase(); }
    uint32_t GraphJumpCount() const { return Doc().GraphJumpCount(); }
    PowerFormula Power() const { return Doc().Power(); }
    JumpType Type() const { return Doc().Type(); }
    bool Rebound() const { return Doc().Rebound(); }
    uint32_t DropCm() const { return Doc().DropCm(); }
    uint32_t TestSeconds() const { return Doc().TestSeconds(); }
    const std::string& TestingSessionId() const { return Doc().TestingSessionId(); }
    const std::string& DataFolder() const { return session_()->DataFolder(); }
    std::string SettingsPath() const { return session_()->SettingsPath(); }

private:
    std::function<const StationSession*()> session_;
};

}  // namespace brumo::test
