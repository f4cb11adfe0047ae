// SPDX-License-Identifier: GPL-3.0-or-later
// The station's name and version, as every report's footer gives it,
// whichever front end wrote the report.
#pragma once

#include <QString>

namespace brumo {

class StationFooter {
public:
    static QString Text();
};

}  // namespace brumo
