// SPDX-License-Identifier: GPL-3.0-or-later
// Where the station's series become result files: saved where the operator
// chose, or filed before anything replaces unsaved jumps (a new series, a
// loaded file, the start-up's "do not restore"), so that no measured jump is
// ever thrown away without a trace.
#pragma once

#include <string>

#include "core/ResultSet.h"
#include "core/SeriesRecorder.h"

namespace brumo {

class SeriesFiling {
public:
    virtual ~SeriesFiling() = default;
    // Writes `series` to `path`; false with the operator's text.
    virtual bool SaveAs(const ResultSet& series, const SeriesTerms& terms, const std::string& path,
                        std::string& failure) = 0;
    // `series` was written to `path` by the host itself (off the owning
    // thread): remembered as SaveAs remembers what it writes.
    virtual void Written(const ResultSet& series, const SeriesTerms& terms,
                         const std::string& path) = 0;
    // Files `series` where the operator finds it again; `where` is the file
    // written, `failure` the operator's text when it could not be.
    virtual bool Keep(const ResultSet& series, const SeriesTerms& terms, std::string& where,
                      std::string& failure) = 0;
    // A piece of news from the last call (a library that could not record
    // the series, which is then recorded later), or empty; taking clears it.
    virtual std::string TakeNotice() { return {}; }
};

}  // namespace brumo
