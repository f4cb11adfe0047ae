// SPDX-License-Identifier: GPL-3.0-or-later
// One parsed reply of the timing device.
#pragma once

#include <cstdint>

namespace brumo {

enum ReplyKind : uint8_t {
    kReplyOther = 0,    // body of length 0, 1 or 3
    kReplyOkNg = 1,     // "OK" / "NG"
    kReplyPutn = 2,     // "PUTN,uuu,ccc"
    kReplyPutd = 3,     // "PUTD,uuu,ccc,time": a captured edge
    kReplyOverflow = 4, // "OFLW"
    kReplyTimeout = 5,  // "TOUT"
    kReplyTimeoutN = 6, // "TOUT,n"
    kReplyStat = 7,     // "STAT,n"
};

struct DeviceReply {
    uint8_t kind = 0;
    uint8_t ok = 0;
    uint8_t user = 0;     // PUTD: 2 take-off, 1 landing
    uint8_t capture = 0;
    uint32_t timeUs = 0;  // instant of the device's free-running counter
};

}  // namespace brumo
