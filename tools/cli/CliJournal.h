// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder's journal for a command that measures (measure, session
// run): taken for the run; a series in it that was never saved is moved
// into the "recovered" folder first.
#pragma once

#include "session/StationSession.h"

namespace brumo::cli {

// False (after the message) when another station has the journal or the
// move failed; a journal that cannot be opened or written is said and the
// run goes on without it.
bool TakeJournal(StationSession& session);

}  // namespace brumo::cli
