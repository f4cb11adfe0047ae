// SPDX-License-Identifier: GPL-3.0-or-later
// A series' identity in the athlete library: a hash of what was measured
// (start time, subject fields, instants), not of the file's bytes, which
// change when a loaded file is saved again. The same series is never counted
// twice, wherever it comes from.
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
