// SPDX-License-Identifier: GPL-3.0-or-later
// Makes appended bytes durable off the caller's thread: each Request() is
// followed by an fdatasync() on a thread of its own, so a write costs the
// caller only the write itself and the data reaches the disk moments later.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace brumo {

class JournalSyncer {
public:
    // How a descriptor is synced: fdatasync, or a stand-in in tests.
    using SyncCall = int (*)(int fd);

    explicit JournalSyncer(int fd, SyncCall sync);
    // Syncs what is outstanding, then stops the thread.
    ~JournalSyncer();
    JournalSyncer(const JournalSyncer&) = delete;
    JournalSyncer& operator=(const JournalSyncer&) = delete;

    // Everything written before this call will be synced; returns its number.
    uint64_t Request();
    // Waits until request `ticket` is durable; false on a sync error.
    bool WaitDurable(uint64_t ticket);
    // The errno of the last failed sync, or 0 once a later one succeeded.
    int LastError();
    // The last request known to be on the disk.
    uint64_t DurableTicket();

private:
    void Run();

    int fd_;
    SyncCall sync_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t requested_ = 0;
    uint64_t synced_ = 0;
    uint64_t durable_ = 0;
    int lastError_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace brumo
