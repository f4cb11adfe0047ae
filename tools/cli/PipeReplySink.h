// A ReplySink for a poll()-driven loop: messages are queued and a byte is
// written to a pipe, so the owner can wait on the pipe beside other inputs.
#pragma once

#include <deque>
#include <mutex>

#include "device/ReplySink.h"

namespace brumo {

class PipeReplySink : public ReplySink {
public:
    PipeReplySink();
    ~PipeReplySink() override;
    PipeReplySink(const PipeReplySink&) = delete;
    PipeReplySink& operator=(const PipeReplySink&) = delete;

    void PostReplyMessage(uint32_t message, const std::string& text) override;
    // The descriptor that becomes readable when a message is queued.
    int Fd() const { return fds_[0]; }
    // Takes the oldest message; false when none is queued.
    bool Take(uint32_t& message, std::string& text);

private:
    int fds_[2] = {-1, -1};
    std::mutex mutex_;
    std::deque<std::pair<uint32_t, std::string>> queue_;
};

}  // namespace brumo
