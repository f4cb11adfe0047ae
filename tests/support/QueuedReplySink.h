// SPDX-License-Identifier: GPL-3.0-or-later
// A ReplySink that queues messages for a thread that waits for them: the
// owning thread of the tests and benchmarks (the station's own sinks post
// to its event loop or a pipe).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "device/ReplySink.h"

namespace brumo {

struct PostedMessage : LinkMessage {
    std::chrono::steady_clock::time_point postedAt;
};

class QueuedReplySink : public ReplySink {
public:
    void PostReplyMessage(const LinkMessage& message) override;
    // Takes the oldest message; false when none came within `timeout`.
    bool WaitNext(PostedMessage& out, std::chrono::milliseconds timeout);
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<PostedMessage> queue_;
};

}  // namespace brumo
