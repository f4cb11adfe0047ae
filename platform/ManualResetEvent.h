// SPDX-License-Identifier: GPL-3.0-or-later
// A manual-reset event: stays signalled until reset, wakes every waiter.
#pragma once

#include <condition_variable>
#include <mutex>

namespace brumo {

class ManualResetEvent {
public:
    void Set();
    void Reset();
    // Waits until signalled.
    void Wait();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace brumo
