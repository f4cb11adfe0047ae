// SPDX-License-Identifier: GPL-3.0-or-later
// A series' identity in the athlete library: a hash of what was measured as
// a result file keeps it (start time, subject number, trial and each jump's
// instants as the data lines write them, in milliseconds), not of the
// file's bytes. Names, weight and comment lines stay out, so a series saved
// by this station, read back from its file, written by another station or
// saved again under another name is one and the same series.
#pragma once

#include <QString>

#include "core/ResultSet.h"

namespace brumo {

class SeriesKey {
public:
    // 64 hexadecimal digits (SHA-256).
    static QString Of(const ResultSet& series);
};

}  // namespace brumo
