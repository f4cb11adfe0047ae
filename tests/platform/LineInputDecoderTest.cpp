// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LineInputDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumo {
namespace {

// Checks the decoding of a serial input stream in which 0xFF introduces a mark: 0xFF 0xFF is a
// literal 0xFF, 0xFF 0 0 a break, and 0xFF 0 followed by another byte a character with a parity
// error. Cases deliver the stream read by read, since a mark may be split anywhere, and compare
// the joined output and the break flag. A break ends decoding until Clear is called.
struct Case {
    const char* name;
    std::vector<std::string> reads;  // raw input, read by read
    std::string decoded;
    bool breakSeen;
    // In order: whether a byte with a parity error is replaced, the character that replaces it,
    // and whether plain null bytes are dropped. The defaults replace with '?' and keep nulls.
    LineInputDecoder::Options options = {};
};

TEST(LineInputDecoder, Marks) {
    using namespace std::string_literals;
    const Case cases[] = {
        {"plain bytes", {"OK\r\n"}, "OK\r\n", false},
        {"escaped 0xFF", {"a\xff\xff" "b"s}, "a\xff" "b"s, false},
        {"escaped 0xFF split", {"a\xff"s, "\xff" "b"s}, "a\xff" "b"s, false},
        {"break", {"OK\xff\0\0NG"s}, "OK", true},
        {"break split after 0xFF", {"OK\xff"s, "\0\0NG"s}, "OK", true},
        {"break split after 0xFF 0", {"OK\xff\0"s, "\0NG"s}, "OK", true},
        {"parity error becomes ?", {"A\xff\0" "BC"s}, "A?C", false},
        {"parity error kept", {"A\xff\0" "BC"s}, "ABC", false, {false, '?', false}},
        {"nulls dropped", {"A\0B"s}, "AB", false, {true, '?', true}},
        {"nulls kept", {"A\0B"s}, "A\0B"s, false},
        {"stray 0xFF before other byte", {"\xff" "A"s}, "A", false},
        {"stray 0xFF ending a read", {"AB\xff"s, "CD"s}, "ABCD", false},
        {"stray 0xFF alone, then one byte", {"\xff"s, "C"s}, "C", false},
    };
    for (const Case& c : cases) {
        // One decoder serves all reads of a case, as it must remember an unfinished mark between
        // calls.
        LineInputDecoder d(c.options);
        std::string out;
        for (const std::string& r : c.reads) {
            // Exactly n bytes of room: the sanitizer builds catch any overrun.
            std::vector<uint8_t> buf(r.size());
            uint8_t* room = buf.empty() ? nullptr : buf.data();
            size_t n = d.Decode(reinterpret_cast<const uint8_t*>(r.data()), r.size(), room);
            // A held 0xFF must not be added to a later read's output: after "\xff", the read "C"
            // may give one byte at most.
            EXPECT_LE(n, r.size()) << c.name;
            out.append(reinterpret_cast<const char*>(buf.data()), n);
        }
        EXPECT_EQ(out, c.decoded) << c.name;
        EXPECT_EQ(d.BreakSeen(), c.breakSeen) << c.name;
    }
}

TEST(LineInputDecoder, NothingAfterABreakUntilCleared) {
    using namespace std::string_literals;
    LineInputDecoder d;
    uint8_t buf[16];
    std::string brk = "\xff\0\0"s;
    d.Decode(reinterpret_cast<const uint8_t*>(brk.data()), brk.size(), buf);
    // Even ordinary bytes yield nothing while the break is pending.
    EXPECT_EQ(d.Decode(reinterpret_cast<const uint8_t*>("OK"), 2, buf), 0u);
    d.Clear();
    EXPECT_FALSE(d.BreakSeen());
    EXPECT_EQ(d.Decode(reinterpret_cast<const uint8_t*>("OK"), 2, buf), 2u);
}

}  // namespace
}  // namespace brumo
