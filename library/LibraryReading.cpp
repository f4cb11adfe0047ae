// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryReading.h"

namespace brumo {

void LibraryReading::SetWait(std::chrono::milliseconds wait) {
    server_.Close();
    watch_ = std::make_unique<ServerWatch>(wait, ServerWatch::Kind::kEachStep);
    if (bounds_ == 0) watch_->Rest();
    server_.SetWatch(watch_.get());
}

void LibraryReading::ServerWentAway() {
    server_.Close();
    // A watch that cut a connection is spent: the next one gets a new one.
    if (watch_ && watch_->Fired()) SetWait(watch_->Span());
}

AthleteLibrary& LibraryReading::Reader(QString& unreachable) {
    unreachable.clear();
    if (!station_.IsShared()) return station_.Local();
    if (!server_.IsOpen() && !tried_) {
        tried_ = true;
        QString error;
        const Bound bound = Bounded();
        if (!server_.Open(station_.Server(), error)) {
            unreachable = error.isEmpty() ? QStringLiteral("the server did not answer") : error;
        }
    }
    return Current();
}

}  // namespace brumo
