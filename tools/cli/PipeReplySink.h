// SPDX-License-Identifier: GPL-3.0-or-later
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

    void PostReplyMessage(const LinkMessage& message) override;
    // 0, or the errno of a pipe that could not be made (no message would
    // ever wake the owner: the caller must not go on).
    int Error() const { return error_; }
    // The descriptor that becomes readable when a message is queued.
    int Fd() const { return fds_[0]; }
    // Takes the oldest message; false when none is queued.
    bool Take(LinkMessage& message);

private:
    int fds_[2] = {-1, -1};
    int error_ = 0;
    std::mutex mutex_;
    std::deque<LinkMessage> queue_;
};

}  // namespace brumo
