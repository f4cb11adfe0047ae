/*
 * A mutex-guarded first-in, first-out queue between posting threads and a reader: posting stamps
 * the message with the steady clock and wakes one waiter, and WaitNext moves the oldest one out or
 * gives up at the timeout.
 */
#include "device/QueuedReplySink.h"

namespace brumo {

void QueuedReplySink::PostReplyMessage(uint32_t message, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({message, text, std::chrono::steady_clock::now()});
    }
    cv_.notify_one();
}

bool QueuedReplySink::WaitNext(PostedMessage& out, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before sleeping, so a message posted earlier is not missed; on
    // timeout `out` stays untouched.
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
