// Where the reply listener reports, from its own thread, to the thread that
// owns the device: implementations must be safe to call from any thread and
// must not block for long (the GUI posts a queued event; the command-line
// front end and tests queue the message).
#pragma once

#include <cstdint>
#include <string>

namespace brumo {

inline constexpr uint32_t kReplyMessage = 1057;    // replies are queued
inline constexpr uint32_t kFailureMessage = 1058;  // the link failed

class ReplySink {
public:
    virtual ~ReplySink() = default;
    // `text` is empty for kReplyMessage; for kFailureMessage it is the read
    // step's box text ("NG(1)", "NG(2-2)", ...), which the owner shows.
    virtual void PostReplyMessage(uint32_t message, const std::string& text) = 0;
};

}  // namespace brumo
