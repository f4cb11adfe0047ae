// SPDX-License-Identifier: GPL-3.0-or-later
// The listener's way into the window: each report is posted to the owning
// QObject as a Qt event (thread-safe, no polling), and handled there on the
// UI thread. Called from the listener thread only; never touches a widget.
#pragma once

#include <QEvent>
#include <QObject>

#include "device/ReplySink.h"

namespace brumo {

class LinkReportEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit LinkReportEvent(LinkMessage report) : QEvent(EventType()), report(std::move(report)) {}
    LinkMessage report;
};

class ReplyEventSink : public ReplySink {
public:
    explicit ReplyEventSink(QObject* receiver) : receiver_(receiver) {}
    void PostReplyMessage(const LinkMessage& message) override;

private:
    QObject* receiver_;
};

}  // namespace brumo
