// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as the device's input, from memory, in
// chunks of at most 128 bytes through the read step (assembly, queue, the
// pending bound) and ParseReply; either raw or first through the decoder of
// a tty opened with PARMRK. Nothing may crash or overrun, and every queued
// reply must fit the assembly area.
#include <cstdint>
#include <cstring>
#include <algorithm>

#include "device/CPulsewrightLib.h"
#include "platform/LineInputDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool throughTty = (data[0] & 1) != 0;
    brumo::LineInputDecoder decoder({(data[0] & 2) != 0, '?', (data[0] & 4) != 0});
    brumo::CPulsewrightLib lib;
    size_t pos = 1;
    while (pos < size) {
        // Each chunk starts with its length (1..128).
        size_t n = static_cast<size_t>(data[pos++] % brumo::CCommBasis::kReadChunk) + 1;
        n = std::min(n, size - pos);
        uint8_t chunk[brumo::CCommBasis::kReadChunk];
        uint32_t count = static_cast<uint32_t>(n);
        if (throughTty) {
            count = static_cast<uint32_t>(decoder.Decode(data + pos, n, chunk));
        } else {
            std::memcpy(chunk, data + pos, n);
        }
        pos += n;
        const int result = lib.TakeChunk(chunk, count);
        brumo::LinkedListReply replies = lib.TakeReplies();
        for (const brumo::ReplyNode* r = replies.First(); r != nullptr; r = replies.Next()) {
            if (r->length > brumo::CPulsewrightLib::kAssemblyBytes) __builtin_trap();
            brumo::DeviceReply reply;
            lib.ParseReply(r->length, r->data.data(), reply);
        }
        lib.ReleaseReplies();
        if (result == brumo::CPulsewrightLib::kLinkFailed) break;
    }
    return 0;
}
