// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LineInputDecoder.h"

namespace brumo {

void LineInputDecoder::Clear() {
    state_ = State::kData;
    breakSeen_ = false;
}

size_t LineInputDecoder::Decode(const uint8_t* in, size_t n, uint8_t* out) {
    size_t w = 0;
    auto put = [&](uint8_t b) {
        if (b == 0 && options_.dropNulls) return;
        out[w++] = b;
    };
    for (size_t i = 0; i < n && !breakSeen_; ++i) {
        const uint8_t b = in[i];
        switch (state_) {
            case State::kData:
                if (b == 0xFF) {
                    state_ = State::kMark;
                } else {
                    put(b);
                }
                break;
            case State::kMark:
                if (b == 0xFF) {
                    put(0xFF);
                    state_ = State::kData;
                } else if (b == 0) {
                    state_ = State::kMarkZero;
                } else {
                    // Not a mark the line discipline writes (it doubles every
                    // data 0xFF): the stray 0xFF is dropped and the byte kept,
                    // so the output never outgrows the input, even when the
                    // 0xFF ended the previous read.
                    put(b);
                    state_ = State::kData;
                }
                break;
            case State::kMarkZero:
                state_ = State::kData;
                if (b == 0) {
                    breakSeen_ = true;
                } else {
                    put(options_.replaceErrors ? options_.errorChar : b);
                }
                break;
        }
    }
    return w;
}

}  // namespace brumo
