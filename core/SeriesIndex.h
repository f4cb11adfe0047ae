// SPDX-License-Identifier: GPL-3.0-or-later
// Where every series that became a result file is remembered (the athlete
// library): saved, recovered or loaded. The result file stays the user's;
// the index only points at it and keeps what is needed to compare series.
#pragma once

#include <string>

#include "core/ResultSet.h"
#include "core/SeriesRecorder.h"

namespace brumo {

class SeriesIndex {
public:
    virtual ~SeriesIndex() = default;
    // Remembers `series` (kept in the result file `path`); a series already
    // remembered is not counted again. False with the operator's text when
    // the index cannot be written now (the caller keeps the file to record
    // later).
    virtual bool Index(const ResultSet& series, const SeriesTerms& terms, const std::string& path,
                       std::string& failure) = 0;
    // Whether `series` itself is remembered with a result file that is
    // still there: it was saved, whatever the journal did not get to say.
    virtual bool Holds(const ResultSet& series) const {
        (void)series;
        return false;
    }
};

}  // namespace brumo
