// SPDX-License-Identifier: GPL-3.0-or-later
// Where the controller writes down every change of the current series as it
// happens, so that a measured jump survives the program dying before a save.
#pragma once

#include <string>

#include "core/ResultSet.h"

namespace brumo {

class SeriesRecorder {
public:
    virtual ~SeriesRecorder() = default;
    // Brings the record in step with `series` (a jump stored, a pending
    // take-off, a redo, a new series); false when it could not be written.
    virtual bool Record(const ResultSet& series) = 0;
    // The series as it is now is kept in a result file (saved or loaded).
    virtual bool MarkFiled() = 0;
    // What went wrong with the last failed call, for the operator.
    virtual std::string FailureText() const = 0;
};

}  // namespace brumo
