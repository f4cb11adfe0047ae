// SPDX-License-Identifier: GPL-3.0-or-later
// The timing device: opening its line, framing commands, cutting the input
// into replies for the listener, and parsing a reply.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "device/CCommQv.h"
#include "device/DeviceReply.h"
#include "device/LinkedListReply.h"
#include "device/ReplyBatch.h"

namespace brumo {

class CPulsewrightLib : public CCommQv {
public:
    static constexpr int32_t kMaxCommandBytes = 1024;
    static constexpr int32_t kAssemblyBytes = 64;
    static constexpr int kReplyQueued = 1;
    static constexpr int kLinkFailed = 2;
    static constexpr int kNoReplyYet = 260;
    static constexpr int kReplyTextWaitMs = 100;

    CPulsewrightLib();

    int SetDcbExchange(uint8_t port, uint32_t baudRate, uint8_t parity, uint8_t dataBits,
                       uint8_t stopBits);
    // Frames `text` with CR LF and hands it to the port; false (with the code
    // in `error`) when the text is empty, over 1024 bytes or the write failed.
    bool SetSendData(const char* text, int& error);

    // The listener's read step: one chunk of at most 128 bytes cut into
    // replies. On 2 the failure's text is in ReadFailureText().
    int WaitEvent() override;
    const std::string& ReadFailureText() const { return readFailureText_; }
    // The read step's second half on bytes already read (at most 128):
    // assembles and queues replies; 1, 260 or 2 as WaitEvent.
    int TakeChunk(const uint8_t* chunk, uint32_t count);

    // One read (waiting at most 100 ms) of whatever the device sent, without
    // CR and LF.
    bool ReadReplyText(std::string& text, int& error);
    int ParseReply(int32_t length, const uint8_t* data, DeviceReply& reply);
    // Where a reply word ("OK", "NG", "PUTD", ...) starts in a reply line
    // that has line noise in front of it; 0 when none follows the first byte.
    static int32_t ReplyWordAt(int32_t length, const uint8_t* data);
    int GetLibErrorNo(int index);

    // The owner's side of the hand-off: the queued replies moved out for a
    // ReplyBatch, and the release after the walk (frees what is left, zeroes
    // the pending count). The release keeps the bytes of a reply still being
    // received, so a reply split across reads is never lost.
    LinkedListReply TakeReplies() { return replies_.TakeAll(); }
    void ReleaseReplies();
    // Runs the read step on the calling thread until a reply is queued, the
    // link fails or `waitMs` passed; for use while no listener runs. The
    // batch is empty when nothing came.
    int ReadBatch(int waitMs, std::optional<ReplyBatch>& batch);
    int32_t PendingReplyCount() const { return pendingReplyCount_.load(); }
    // Replies queued since the last call whose line was longer than the
    // assembly area (their first bytes were let go); counted once.
    uint32_t TakeTruncatedReplies() { return truncatedReplies_.exchange(0); }

    int32_t lastErrorNo = 0;
    int32_t maxPendingReplies = 5;

private:
    // Appends one byte to the assembly; a line that outgrows the area loses
    // its oldest bytes, never the reply at its end.
    void Assemble(uint8_t byte);
    bool AssemblyComplete() const;
    int QueueAssembly(bool insideChunk);

    LinkedListReply replies_;
    uint8_t replyAssembly_[kAssemblyBytes] = {};
    int32_t replyAssemblyLength_ = 0;
    uint32_t droppedBytes_ = 0;
    std::atomic<uint32_t> truncatedReplies_{0};
    std::atomic<int32_t> pendingReplyCount_{0};
    std::string readFailureText_;
};

}  // namespace brumo
