// SPDX-License-Identifier: GPL-3.0-or-later
// The window's thread-safe sink for the listener's reports: each one is
// posted to the UI thread's event loop and handed there to `deliver` (the
// station session); what it changed on the screens is painted at once, in
// one pass, not behind whatever else is queued.
#pragma once

#include <functional>
#include <memory>

#include "device/ReplySink.h"

namespace brumo {

class ReplyEventSink : public ReplySink {
public:
    // Made on the UI thread; `deliver` runs there.
    explicit ReplyEventSink(std::function<void(const LinkMessage&)> deliver);
    ~ReplyEventSink() override;
    ReplyEventSink(const ReplyEventSink&) = delete;
    ReplyEventSink& operator=(const ReplyEventSink&) = delete;

    void PostReplyMessage(const LinkMessage& message) override;

private:
    class Receiver;
    std::unique_ptr<Receiver> receiver_;
};

}  // namespace brumo
