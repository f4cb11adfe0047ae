// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/QueuedReplySink.h"

namespace brumo {

// Passes messages from posting threads to a waiting one through a queue under one mutex; each is
// stamped with its posting time before the lock is taken.
void QueuedReplySink::PostReplyMessage(const LinkMessage& message) {
    PostedMessage posted;
    static_cast<LinkMessage&>(posted) = message;
    posted.postedAt = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(posted));
    }
    cv_.notify_one();
}

bool QueuedReplySink::WaitNext(PostedMessage& out, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before sleeping too, so a message queued earlier returns at once.
    if (!cv_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) return false;
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

size_t QueuedReplySink::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace brumo
