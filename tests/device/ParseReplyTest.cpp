// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "device/CPulsewrightLib.h"

namespace brumo {
namespace {

struct Case {
    const char* name;
    std::string data;
    int result;
    // In the order kind, ok, user, capture, timeUs. It is compared only when result is 0, so
    // failing rows leave it empty.
    DeviceReply want;
};

// A body of no, one or three characters is accepted with kind 0, while an unknown body of two or
// four is an error. Numbers wrap instead of failing: user 300 becomes 300 - 256 = 44, -1 becomes
// 255, and the time 4294967296 becomes 0. Callers must therefore check kind as well as the result,
// and cannot rely on the parser to refuse a number out of range.
TEST(ParseReply, EveryKindAndItsFailures) {
    using namespace std::string_literals;
    const Case cases[] = {
        {"OK", "OK\r\n", 0, {1, 1, 0, 0, 0}},
        {"NG", "NG\r\n", 0, {1, 0, 0, 0, 0}},
        {"other two", "OX\r\n", 200001, {}},
        {"PUTN", "PUTN,  2, 17\r\n", 0, {2, 0, 2, 17, 0}},
        {"PUTN second comma missing", "PUTN,  2; 17\r\n", 200001, {}},
        {"PUTN first comma missing", "PUTN;  2, 17\r\n", 200001, {}},
        {"PUTD", "PUTD,  1,  3,1234567\r\n", 0, {3, 0, 1, 3, 1234567}},
        {"PUTD full 32 bits", "PUTD,  2,255,4294967295\r\n", 0, {3, 0, 2, 255, 4294967295u}},
        {"PUTD time beyond 32 bits keeps the low bits", "PUTD,  2,  1,4294967296\r\n", 0,
         {3, 0, 2, 1, 0}},
        {"PUTD semicolon for third comma", "PUTD,  1,  3;1234567\r\n", 200001, {}},
        {"PUTD short", "PUTD,  1\r\n", 200001, {}},
        {"number 300 keeps low 8 bits", "PUTD,300,  7,5\r\n", 0, {3, 0, 44, 7, 5}},
        {"number with sign", "PUTD, -1,  7,5\r\n", 0, {3, 0, 255, 7, 5}},
        {"PU other", "PUTX,  1\r\n", 200001, {}},
        {"P without U", "PXTD,  1,  3,1\r\n", 200001, {}},
        {"OFLW", "OFLW\r\n", 0, {4, 0, 0, 0, 0}},
        {"TOUT", "TOUT\r\n", 0, {5, 0, 0, 0, 0}},
        {"other four", "ABCD\r\n", 200001, {}},
        {"TOUT,n", "TOUT,  2\r\n", 0, {6, 0, 2, 0, 0}},
        {"TOUT, empty", "TOUT,\r\n", 0, {6, 0, 0, 0, 0}},
        {"TOUT without comma", "TOUTX  2\r\n", 200001, {}},
        {"TXXX", "TXXX,  2\r\n", 200001, {}},
        {"STAT,n", "STAT,  9\r\n", 0, {7, 0, 9, 0, 0}},
        {"STAT without comma", "STAT;  9\r\n", 200001, {}},
        {"S other", "SXAT,  9\r\n", 200001, {}},
        {"other first letter", "XUTD,  1,  3,1\r\n", 200001, {}},
        {"empty body", "\r\n", 0, {0, 0, 0, 0, 0}},
        {"one character", "X\r\n", 0, {0, 0, 0, 0, 0}},
        {"three characters", "XYZ\r\n", 0, {0, 0, 0, 0, 0}},
        {"lone CR LF before OK", "\r\nOK\r\n", 200001, {}},
        {"no CR LF", "OK", 200001, {}},
        {"only LF", "OK\n", 200001, {}},
        {"too short", "\n", 200001, {}},
    };
    for (const Case& c : cases) {
        CPulsewrightLib lib;
        DeviceReply r;
        // No row expects 99, so the rows that want kind 0 prove that the parser wrote it.
        r.kind = 99;
        int result = lib.ParseReply(static_cast<int32_t>(c.data.size()),
                                    reinterpret_cast<const uint8_t*>(c.data.data()), r);
        EXPECT_EQ(result, c.result) << c.name;
        if (result == 0) {
            EXPECT_EQ(r.kind, c.want.kind) << c.name;
            EXPECT_EQ(r.ok, c.want.ok) << c.name;
            EXPECT_EQ(r.user, c.want.user) << c.name;
            EXPECT_EQ(r.capture, c.want.capture) << c.name;
            EXPECT_EQ(r.timeUs, c.want.timeUs) << c.name;
        }
    }
}

// A body too short to hold a reply still succeeds, so fields left from the previous reply would
// pass for new ones if they were not cleared first.
TEST(ParseReply, FieldsAreClearedBeforeParsing) {
    CPulsewrightLib lib;
    DeviceReply r{3, 1, 2, 3, 4};
    std::string data = "X\r\n";
    ASSERT_EQ(lib.ParseReply(3, reinterpret_cast<const uint8_t*>(data.data()), r), 0);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.timeUs, 0u);
    // A length of 0 is refused before the data is read, so a null pointer is allowed with it.
    EXPECT_EQ(lib.ParseReply(0, nullptr, r), 200001);
}

// Where the reply behind line noise starts (0: no reply word after the
// first byte, the line is parsed as it is).
TEST(ReplyWordAt, FindsTheReplyBehindNoise) {
    const struct {
        // A hex escape takes in every hex digit after it. These rows work because P, O and T are
        // not hex digits; noise in front of a letter from A to F would need the literal split in
        // two.
        std::string line;
        // The offset of the reply word, thus the number of bytes to skip: "zzNG\r\n" gives 2,
        // which leaves "NG\r\n".
        int32_t at;
    } cases[] = {
        {"\x01\x02PUTD,  2,  1,1000000\r\n", 2},
        {"\xffOK\r\n", 1},
        {"zzNG\r\n", 2},
        {"\x01TOUT,  1\r\n", 1},
        {"PUTD,  2,  1,1000000\r\n", 0},  // nothing in front
        {"\x01\x02\r\n", 0},             // noise alone
        {"\x01PU\r\n", 0},                // a word cut short
        {"\x01OK", 0},                      // no line end: not a reply
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPulsewrightLib::ReplyWordAt(static_cast<int32_t>(c.line.size()),
                                               reinterpret_cast<const uint8_t*>(c.line.data())),
                  c.at)
            << c.line;
    }
}

// An index n that has a code gives 200000 + n and is recorded in lastErrorNo. For 0 and 3 the
// result is -1 and the record keeps the last valid code, 200002.
TEST(GetLibErrorNo, IndicesAndRecordedCode) {
    CPulsewrightLib lib;
    EXPECT_EQ(lib.GetLibErrorNo(1), 200001);
    EXPECT_EQ(lib.GetLibErrorNo(2), 200002);
    EXPECT_EQ(lib.lastErrorNo, 200002);
    EXPECT_EQ(lib.GetLibErrorNo(3), -1);
    EXPECT_EQ(lib.GetLibErrorNo(0), -1);
    EXPECT_EQ(lib.lastErrorNo, 200002);
}

}  // namespace
}  // namespace brumo
