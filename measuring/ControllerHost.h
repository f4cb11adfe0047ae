// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the measurement controller needs from its surroundings: the
// operator, the status pane, the conditions dialog and the drawing side of
// the display. The GUI, the command-line front end and the tests implement it.
#pragma once

#include <cstdint>
#include <string>

#include "core/DisplayHost.h"
#include "core/MessageHost.h"
#include "settings/MeasurementSettings.h"

namespace brumo {

class ControllerHost : public MessageHost, public DisplayHost {
public:
    // The text of status pane 122 (device replies, batch errors).
    virtual void SetStatusText(const std::string& text) = 0;
    // Runs the conditions dialog on `copy` (the settings out after OK);
    // true for OK.
    virtual bool RunConditionsDialog(MeasurementSettings& copy) = 0;
    // After each command, report and link change: the controller's state,
    // its link or the series may have changed (commands to enable anew).
    virtual void StateChanged() {}
    // A warning that stays until it is resolved (jumps not yet safe on the
    // disk); empty when there is none.
    virtual void ShowWarning(const std::string& text) { (void)text; }
    // News of the station's own for the status line (not a device reply).
    virtual void ShowNotice(const std::string& text) { (void)text; }
    // The device on COM`port` stopped answering (unplugged, switched off)
    // and the link is closed; the jumps so far stay. `code` is the read
    // step's ("NG(1)"), empty when there is none.
    virtual void DeviceLeft(int port, const std::string& code) = 0;
    // The conditions dialog's OK changed the settings: they are stored now,
    // not only at exit.
    virtual void SettingsAccepted() {}
};

}  // namespace brumo
