// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/StationFooter.h"

namespace brumo {

QString StationFooter::Text() {
    return QStringLiteral("BrumoTimerQv " BRUMO_VERSION);
}

}  // namespace brumo
