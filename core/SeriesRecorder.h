// SPDX-License-Identifier: GPL-3.0-or-later
// Where the controller writes down every change of the current series as it
// happens, so that a measured jump survives the program dying before a save.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/ResultSet.h"

namespace brumo {

// What a series was begun with beyond its own fields: kept with it, so that a
// series taken back after a crash can be finished as it was begun.
struct SeriesTerms {
    SeriesTerms(uint32_t jumps = 0, uint32_t unweightMs = 0, std::string inSession = {})
        : jumpsPerSet(jumps), unweightCancelMs(unweightMs), session(std::move(inSession)) {}
    uint32_t jumpsPerSet;
    uint32_t unweightCancelMs;
    std::string session;  // the testing session it was measured in; "" none
};

class SeriesRecorder {
public:
    virtual ~SeriesRecorder() = default;
    // Brings the record in step with `series` (a jump stored, a pending
    // take-off, a redo, a new series); false when it could not be written.
    virtual bool Record(const ResultSet& series, const SeriesTerms& terms) = 0;
    // A capture that arrived while it could not be applied yet (a box of the
    // window is open): written down at once, applied to the series later.
    virtual bool RecordCapture(uint8_t user, uint32_t timeUs) = 0;
    // The captures written down so far were applied; the next Record says so
    // in the same write as the instants they made.
    virtual void CapturesApplied() = 0;
    // The series as it is now is kept in a result file (saved or loaded).
    virtual bool MarkFiled() = 0;
    // Jumps recorded in memory that are not known to be on the disk while
    // recording fails (0 while it works).
    virtual uint32_t UnsafeJumps() = 0;
    // What went wrong with the last failed call, for the operator.
    virtual std::string FailureText() const = 0;
    // A one-off piece of news (the record was made again at its place), or
    // empty; taking it clears it.
    virtual std::string TakeNotice() = 0;
};

}  // namespace brumo
