#include "tools/cli/PipeReplySink.h"

#include <fcntl.h>
#include <unistd.h>

namespace brumo {

PipeReplySink::PipeReplySink() { ::pipe2(fds_, O_CLOEXEC | O_NONBLOCK); }

PipeReplySink::~PipeReplySink() {
    for (int fd : fds_) {
        if (fd >= 0) ::close(fd);
    }
}

void PipeReplySink::PostReplyMessage(uint32_t message, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(message, text);
    }
    [[maybe_unused]] ssize_t n = ::write(fds_[1], "m", 1);
}

bool PipeReplySink::Take(uint32_t& message, std::string& text) {
    char drain[64];
    while (::read(fds_[0], drain, sizeof drain) > 0) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    message = queue_.front().first;
    text = std::move(queue_.front().second);
    queue_.pop_front();
    return true;
}

}  // namespace brumo
