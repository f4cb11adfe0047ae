// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/PipeReplySink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace brumo {

// Hands messages to a polling owner through a locked queue and a non-blocking pipe whose bytes
// only wake it.
PipeReplySink::PipeReplySink() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = errno;
        fds_[0] = fds_[1] = -1;
    }
}

PipeReplySink::~PipeReplySink() {
    for (int fd : fds_) {
        if (fd >= 0) ::close(fd);
    }
}

void PipeReplySink::PostReplyMessage(const LinkMessage& message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(message);
    }
    // Written after queueing, so a woken owner finds the message; a full pipe refuses the byte but
    // is readable already.
    [[maybe_unused]] ssize_t n = ::write(fds_[1], "m", 1);
}

bool PipeReplySink::Take(LinkMessage& message) {
    char drain[64];
    // Drained before the queue is read, so a later message keeps its byte. This clears the bytes
    // of all waiting messages but takes one: call until false.
    while (::read(fds_[0], drain, sizeof drain) > 0) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    message = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

}  // namespace brumo
