// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplyEventSink.h"

#include <QCoreApplication>

namespace brumo {

QEvent::Type LinkReportEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void ReplyEventSink::PostReplyMessage(const LinkMessage& message) {
    // postEvent is thread-safe and takes ownership of the event.
    QCoreApplication::postEvent(receiver_, new LinkReportEvent(message));
}

}  // namespace brumo
