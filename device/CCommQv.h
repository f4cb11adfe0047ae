// SPDX-License-Identifier: GPL-3.0-or-later
// An open serial port with bounded reads, writes that do not wait for the
// transfer, and the watch for a break on the line.
#pragma once

#include <atomic>
#include <cstdint>

#include "device/CCommBasis.h"
#include "platform/LineInputDecoder.h"

namespace brumo {

class CCommQv : public CCommBasis {
public:
    // Reads wait for input or InterruptRead, nothing else: an idle link
    // never wakes the listener.
    static constexpr int kReadWaitForever = -1;
    // A command is a few dozen bytes and the tty queue holds kilobytes, so a
    // write normally completes at once; this bounds the rare wait for room.
    static constexpr int kWriteWaitMs = 200;

    CCommQv() = default;
    ~CCommQv() override;
    CCommQv(const CCommQv&) = delete;
    CCommQv& operator=(const CCommQv&) = delete;

    int Open(int portNumber);
    int Close();
    bool IsOpen() const { return portHandle_ >= 0; }

    // True with mask 0 while no line event has ended the watch; otherwise
    // false with the events seen.
    bool CheckError(uint32_t& mask) const;
    static int GetEvErrorNo(uint32_t mask);

    // Waits up to readTimeoutMs (−1: until input or InterruptRead) for
    // input, then takes at most 128 bytes into `area` (at least 128 bytes).
    // 0 with count 0 when nothing came or the wait was interrupted; −54
    // closed; −64.. after a line event; or an errno.
    int Read(uint8_t* area, uint32_t& count);
    // Hands the bytes to the tty; the kernel keeps its own copy, so the
    // caller's buffer is free again when this returns.
    int Write(uint32_t length, const uint8_t* data, uint32_t& count);
    // Wakes a Read that is waiting for input (any thread).
    void InterruptRead();

    int readTimeoutMs = kReadWaitForever;

protected:
    // Records a line event that ends the watch (the input decoder's break).
    void NoteLineEvent(uint32_t mask);

private:
    int portHandle_ = -1;
    int wakeFd_ = -1;
    std::atomic<uint32_t> endedMask_{0};
    LineInputDecoder decoder_;
    uint8_t rawArea_[kReadChunk] = {};
};

}  // namespace brumo
