// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes the input of a tty opened with PARMRK: "\377\377" is a data byte
// 0xFF, "\377\0\0" a break, "\377\0X" a byte X received with a parity or
// framing error. Marks may be split across reads; the state carries over.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brumo {

class LineInputDecoder {
public:
    struct Options {
        bool replaceErrors = true;  // a byte with a parity error becomes errorChar
        uint8_t errorChar = '?';
        bool dropNulls = false;     // discard received 0x00 bytes
    };

    explicit LineInputDecoder(Options options) : options_(options) {}
    LineInputDecoder() : LineInputDecoder(Options{}) {}

    // Decodes `n` raw bytes into `out` (room for n bytes is enough: decoding
    // never grows). Returns the number of bytes written. Stops after a break:
    // the rest of the input is discarded, and BreakSeen() is true from then on.
    size_t Decode(const uint8_t* in, size_t n, uint8_t* out);
    bool BreakSeen() const { return breakSeen_; }
    void Clear();

private:
    enum class State { kData, kMark, kMarkZero };
    Options options_;
    State state_ = State::kData;
    bool breakSeen_ = false;
};

}  // namespace brumo
