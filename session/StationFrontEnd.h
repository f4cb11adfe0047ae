// SPDX-License-Identifier: GPL-3.0-or-later
// What the station session asks of the front end that hosts it (the window,
// the terminal): the operator's boxes and questions, the conditions dialog,
// and a way to run a task after the command under way. Everything else a
// front end learns from the session's change notice.
#pragma once

#include <functional>

#include "core/MessageHost.h"
#include "settings/MeasurementSettings.h"

namespace brumo {

class StationFrontEnd : public MessageHost {
public:
    // Runs the conditions dialog on `copy` (the settings out after OK);
    // true for OK.
    virtual bool RunConditionsDialog(MeasurementSettings& copy) = 0;
    // Runs `task` on the owning thread once the command under way has
    // returned (the window queues it; a front end without boxes runs it now).
    virtual void Soon(std::function<void()> task) { task(); }
};

}  // namespace brumo
