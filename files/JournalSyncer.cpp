// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/JournalSyncer.h"

#include <unistd.h>

#include <cerrno>

namespace brumo {

// Runs a sync call on a background thread and reports which numbered requests it has covered.
// Request() raises requested_ and wakes Run(), which syncs with the mutex released and then
// publishes the outcome to WaitDurable(). The thread starts here, so thread_ has to stay the last
// member declared; the destructor joins it, and fd_ must stay open until then.
JournalSyncer::JournalSyncer(int fd, SyncCall sync)
    : fd_(fd), sync_(sync), thread_([this] { Run(); }) {}

JournalSyncer::~JournalSyncer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

uint64_t JournalSyncer::Request() {
    uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = ++requested_;
    }
    wake_.notify_one();
    return ticket;
}

bool JournalSyncer::WaitDurable(uint64_t ticket) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return synced_ >= ticket || (stop_ && synced_ >= requested_); });
    return lastError_ == 0 && durable_ >= ticket;
}

int JournalSyncer::LastError() {
    std::lock_guard lock(mutex_);
    return lastError_;
}

uint64_t JournalSyncer::DurableTicket() {
    std::lock_guard lock(mutex_);
    return durable_;
}

void JournalSyncer::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || requested_ > synced_; });
        if (requested_ == synced_) break;  // stopping with nothing outstanding
        // Taken before unlocking: with 1 synced and 2 to 4 requested, one sync settles all three,
        // while a request 5 made meanwhile keeps requested_ above synced_ and brings another
        // round.
        const uint64_t target = requested_;
        lock.unlock();
        // One sync covers every request made before it started.
        const int result = sync_(fd_);
        const int error = result == 0 ? 0 : errno;
        lock.lock();
        lastError_ = error;
        synced_ = target;
        if (error == 0) durable_ = target;
        done_.notify_all();
    }
    done_.notify_all();
}

}  // namespace brumo
