// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ManualResetEvent.h"

namespace brumo {

// Guards one flag with a mutex, so threads in Wait() block until Set() raises it.
void ManualResetEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

void ManualResetEvent::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate makes an earlier Set() count and ignores spurious wake-ups.
    cv_.wait(lock, [this] { return signalled_; });
}

}  // namespace brumo
