// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplyEventSink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace brumo {
namespace {

class LinkReportEvent : public QEvent {
public:
    static QEvent::Type EventType() {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit LinkReportEvent(LinkMessage r) : QEvent(EventType()), report(std::move(r)) {}
    LinkMessage report;
};

}  // namespace

class ReplyEventSink::Receiver : public QObject {
public:
    explicit Receiver(std::function<void(const LinkMessage&)> deliver)
        : deliver_(std::move(deliver)) {}

    bool event(QEvent* e) override {
        if (e->type() != LinkReportEvent::EventType()) return QObject::event(e);
        deliver_(static_cast<LinkReportEvent*>(e)->report);
        // The picture, the panes and the athletes' screen the report
        // changed are painted now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return true;
    }

private:
    std::function<void(const LinkMessage&)> deliver_;
};

ReplyEventSink::ReplyEventSink(std::function<void(const LinkMessage&)> deliver)
    : receiver_(std::make_unique<Receiver>(std::move(deliver))) {}

ReplyEventSink::~ReplyEventSink() = default;

void ReplyEventSink::PostReplyMessage(const LinkMessage& message) {
    // postEvent is thread-safe and takes ownership of the event; events
    // still queued for the receiver are dropped with it.
    QCoreApplication::postEvent(receiver_.get(), new LinkReportEvent(message));
}

}  // namespace brumo
