// SPDX-License-Identifier: GPL-3.0-or-later
// A manual-reset event: stays signalled until reset, wakes every waiter.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace brumo {

class ManualResetEvent {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until signalled.
    void Wait();
    // The same, at most `timeout`; false when it passed first.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace brumo
