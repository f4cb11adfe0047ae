// SPDX-License-Identifier: GPL-3.0-or-later
// Where the reply listener reports, from its own thread, to the thread that
// owns the device: implementations must be safe to call from any thread and
// must not block for long (the GUI posts a queued event; the command-line
// front end and tests queue the message).
#pragma once

#include <cstdint>
#include <string>

namespace brumo {

inline constexpr uint32_t kReplyMessage = 1057;    // replies are queued
inline constexpr uint32_t kFailureMessage = 1058;  // the link failed

// One report of one link: `link` names the listener run that posted it, so
// a report that was still on its way when that link closed is recognised and
// ignored by the owner (QvEventThread::TakeBatch, IsCurrent).
struct LinkMessage {
    uint32_t message = 0;
    uint32_t link = 0;
    // Empty for kReplyMessage; for kFailureMessage the read step's box text
    // ("NG(1)", "NG(2-2)", ...), which the owner shows.
    std::string text;
};

class ReplySink {
public:
    virtual ~ReplySink() = default;
    virtual void PostReplyMessage(const LinkMessage& message) = 0;
};

}  // namespace brumo
