// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryReading.h"

namespace brumo {

AthleteLibrary& LibraryReading::Reader(QString& unreachable) {
    unreachable.clear();
    if (!station_.IsShared()) return station_.Local();
    if (!server_.IsOpen() && !tried_) {
        tried_ = true;
        QString error;
        if (!server_.Open(station_.Server(), error)) {
            unreachable = error.isEmpty() ? QStringLiteral("the server did not answer") : error;
        }
    }
    return Current();
}

}  // namespace brumo
