// SPDX-License-Identifier: GPL-3.0-or-later
// Where a series that was never saved is filed before anything replaces it
// (a new series, a loaded file, the start-up's "do not restore"), so that no
// measured jump is ever thrown away without a trace.
#pragma once

#include <string>

#include "core/ResultSet.h"

namespace brumo {

class SeriesArchive {
public:
    virtual ~SeriesArchive() = default;
    // Files `series`; `where` is the file written, `failure` the operator's
    // text when it could not be.
    virtual bool Keep(const ResultSet& series, std::string& where, std::string& failure) = 0;
};

}  // namespace brumo
