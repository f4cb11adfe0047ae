// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CPulsewrightLib.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/NumberText.h"

namespace brumo {
namespace {

constexpr int32_t kWrongReplyFormat = 200001;

std::string_view Field(const uint8_t* p, const uint8_t* end) {
    return std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
}

// atoi keeps its 32-bit result; the reply field keeps the low 8 bits.
uint8_t Atoi8(const uint8_t* p, const uint8_t* end) {
    return static_cast<uint8_t>(NumberText::Atoi(Field(p, end)) & 0xFF);
}

// atoll keeps its 64-bit result; the instant keeps the low 32 bits.
uint32_t Atoll32(const uint8_t* p, const uint8_t* end) {
    return static_cast<uint32_t>(static_cast<uint64_t>(NumberText::Atoll(Field(p, end))));
}

}  // namespace

CPulsewrightLib::CPulsewrightLib() = default;

int CPulsewrightLib::SetDcbExchange(uint8_t port, uint32_t baudRate, uint8_t parity,
                                    uint8_t dataBits, uint8_t stopBits) {
    // An open link is refused before anything of it is touched.
    if (IsOpen()) return Open(port);
    if (int err = SetDcbBase(baudRate, parity, dataBits, stopBits); err < 0) return err;
    if (int err = SetDcbFlow(1, fDtrControl, fOutxCtsFlow, fOutxDsrFlow, fDsrSensitivity);
        err < 0) {
        return err;
    }
    fNull = 0;
    // A new link starts clean: no reply half received, none queued or counted
    // from an earlier link (one that failed with five pending, say).
    replyAssemblyLength_ = 0;
    droppedBytes_ = 0;
    ReleaseReplies();
    return Open(port);
}

bool CPulsewrightLib::SetSendData(const char* text, int& error) {
    error = 0;
    const size_t length = text == nullptr ? 0 : ::strnlen(text, kMaxCommandBytes + 1);
    if (length < 1 || length > static_cast<size_t>(kMaxCommandBytes)) {
        error = GetLibErrorNo(2);
        return false;
    }
    std::string framed(text, length);
    framed += "\r\n";
    uint32_t written = 0;
    error = Write(static_cast<uint32_t>(framed.size()), reinterpret_cast<const uint8_t*>(framed.data()),
                  written);
    return error == 0;
}

bool CPulsewrightLib::AssemblyComplete() const {
    return replyAssemblyLength_ >= 3 && replyAssembly_[replyAssemblyLength_ - 2] == '\r' &&
           replyAssembly_[replyAssemblyLength_ - 1] == '\n';
}

void CPulsewrightLib::Assemble(uint8_t byte) {
    if (replyAssemblyLength_ == kAssemblyBytes) {
        // No reply of the device is this long: what came first is noise (a
        // run of CRs, bytes of a disturbed line). The area keeps its newest
        // bytes, so a reply at the end of the run is still found in them.
        std::memmove(replyAssembly_, replyAssembly_ + 1, kAssemblyBytes - 1);
        --replyAssemblyLength_;
        ++droppedBytes_;
    }
    replyAssembly_[replyAssemblyLength_++] = byte;
}

int CPulsewrightLib::QueueAssembly(bool insideChunk) {
    // What the area had to let go of before this reply is said with it.
    if (droppedBytes_ > 0) {
        truncatedReplies_.fetch_add(1);
        droppedBytes_ = 0;
    }
    if (!replies_.Append(replyAssembly_, replyAssemblyLength_)) {
        readFailureText_ = insideChunk ? "NG(2-1)" : "NG(3-1)";
        return kLinkFailed;
    }
    int32_t pending = ++pendingReplyCount_;
    if (pending < 1 || pending > maxPendingReplies) {
        --pendingReplyCount_;
        readFailureText_ = insideChunk ? "NG(2-2)" : "NG(3-2)";
        return kLinkFailed;
    }
    replyAssemblyLength_ = 0;
    return 0;
}

int CPulsewrightLib::WaitEvent() {
    uint8_t chunk[kReadChunk] = {};
    uint32_t count = 0;
    if (Read(chunk, count) != 0) {
        readFailureText_ = "NG(1)";
        return kLinkFailed;
    }
    return TakeChunk(chunk, count);
}

int CPulsewrightLib::TakeChunk(const uint8_t* chunk, uint32_t count) {
    bool completeBeforeByte = false;
    for (uint32_t i = 0; i < count; ++i) {
        // A reply completed by the previous byte is queued when the next is taken.
        if (completeBeforeByte) {
            if (QueueAssembly(true) != 0) return kLinkFailed;
        }
        Assemble(chunk[i]);
        completeBeforeByte = AssemblyComplete();
    }
    if (completeBeforeByte) {
        if (QueueAssembly(false) != 0) return kLinkFailed;
    }
    return pendingReplyCount_.load() > 0 ? kReplyQueued : kNoReplyYet;
}

void CPulsewrightLib::ReleaseReplies() {
    replies_.FreeAll();
    pendingReplyCount_.store(0);
}

int CPulsewrightLib::ReadBatch(int waitMs, std::optional<ReplyBatch>& batch) {
    batch.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    const int savedWait = readTimeoutMs;
    int result = kNoReplyYet;
    while (result == kNoReplyYet) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        readTimeoutMs = static_cast<int>(left.count());
        result = WaitEvent();
    }
    readTimeoutMs = savedWait;
    if (result == kReplyQueued) batch.emplace(TakeReplies(), [this] { ReleaseReplies(); });
    return result;
}

bool CPulsewrightLib::ReadReplyText(std::string& text, int& error) {
    error = 0;
    uint8_t area[kReadChunk] = {};
    uint32_t count = 0;
    // One bounded read: a port that does not answer must not hold the search.
    const int savedWait = readTimeoutMs;
    readTimeoutMs = kReplyTextWaitMs;
    int result = Read(area, count);
    readTimeoutMs = savedWait;
    if (result != 0 || count < 1 || count > kReadChunk) {
        error = GetLibErrorNo(1);
        return false;
    }
    text.clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (area[i] != '\r' && area[i] != '\n') text.push_back(static_cast<char>(area[i]));
    }
    return true;
}

int CPulsewrightLib::ParseReply(int32_t length, const uint8_t* data, DeviceReply& reply) {
    reply = DeviceReply{};
    if (length < 2 || data == nullptr || data[length - 2] != '\r' || data[length - 1] != '\n') {
        return kWrongReplyFormat;
    }
    const int32_t n = length - 2;
    const uint8_t* body = data;
    const uint8_t* end = data + n;
    auto is = [&](const char* word) { return n >= 4 && std::memcmp(body, word, 4) == 0; };
    auto commaAt = [&](int32_t pos) { return pos < n && body[pos] == ','; };
    if (n == 0 || n == 1 || n == 3) {
        reply.kind = kReplyOther;
        return 0;
    }
    if (n == 2) {
        if (body[0] == 'O' && body[1] == 'K') {
            reply.kind = kReplyOkNg;
            reply.ok = 1;
            return 0;
        }
        if (body[0] == 'N' && body[1] == 'G') {
            reply.kind = kReplyOkNg;
            return 0;
        }
        return kWrongReplyFormat;
    }
    if (n == 4) {
        if (is("OFLW")) reply.kind = kReplyOverflow;
        else if (is("TOUT")) reply.kind = kReplyTimeout;
        else return kWrongReplyFormat;
        return 0;
    }
    // A missing first comma after PUTN, TOUT or STAT is a wrong format too.
    if (is("PUTN")) {
        if (!commaAt(4) || !commaAt(8)) return kWrongReplyFormat;
        reply.kind = kReplyPutn;
        reply.user = Atoi8(body + 5, end);
        reply.capture = Atoi8(body + 9, end);
        return 0;
    }
    if (is("PUTD")) {
        if (!commaAt(4) || !commaAt(8) || !commaAt(12)) return kWrongReplyFormat;
        // The instant is the whole rest of the body and nothing but digits:
        // a time the device did not send ("abc", "-1", a byte of noise) must
        // not become a jump.
        const int32_t digits = n - 13;
        if (digits < 1 || digits > 19) return kWrongReplyFormat;
        for (const uint8_t* p = body + 13; p < end; ++p) {
            if (*p < '0' || *p > '9') return kWrongReplyFormat;
        }
        reply.kind = kReplyPutd;
        reply.user = Atoi8(body + 5, end);
        reply.capture = Atoi8(body + 9, end);
        reply.timeUs = Atoll32(body + 13, end);
        return 0;
    }
    if (is("TOUT") || is("STAT")) {
        if (!commaAt(4)) return kWrongReplyFormat;
        reply.kind = body[0] == 'T' ? kReplyTimeoutN : kReplyStat;
        reply.user = Atoi8(body + 5, end);
        return 0;
    }
    return kWrongReplyFormat;
}

int32_t CPulsewrightLib::ReplyWordAt(int32_t length, const uint8_t* data) {
    static const char* const kWords[] = {"PUTD", "PUTN", "TOUT", "OFLW", "STAT", "OK", "NG"};
    if (data == nullptr) return 0;
    for (int32_t at = 1; at < length - 2; ++at) {
        for (const char* word : kWords) {
            const int32_t n = static_cast<int32_t>(std::strlen(word));
            if (at + n <= length - 2 && std::memcmp(data + at, word, static_cast<size_t>(n)) == 0) {
                return at;
            }
        }
    }
    return 0;
}

int CPulsewrightLib::GetLibErrorNo(int index) {
    if (index != 1 && index != 2) return -1;
    lastErrorNo = 200000 + index;
    return lastErrorNo;
}

}  // namespace brumo
