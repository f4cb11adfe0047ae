// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace brumo {
namespace {

struct RoundTrip {
    const char* utf8;
    std::string cp932;
};

class Cp932RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Cp932RoundTrip, ConvertsBothWays) {
    std::string bytes;
    // An assertion that stops the test here, because the way back below starts from these bytes.
    ASSERT_EQ(Cp932::FromUtf8(GetParam().utf8, bytes), 0);
    EXPECT_EQ(bytes, GetParam().cp932);
    std::string back;
    ASSERT_EQ(Cp932::ToUtf8(bytes, back), 0);
    EXPECT_EQ(back, GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    SystemTexts, Cp932RoundTrip,
    ::testing::Values(
        RoundTrip{"", ""}, RoundTrip{"Error No. [%d] : %s", "Error No. [%d] : %s"},
        // The wave dash of the system's texts is U+FF5E at 0x8160.
        RoundTrip{"～", "\x81\x60"},
        // NEC and IBM extensions that plain Shift_JIS lacks.
        RoundTrip{"①Ⅰ㈱", "\x87\x40\x87\x54\x87\x8a"},
        // Half-width katakana are single bytes.
        RoundTrip{"ｱｲｳﾍﾟ", "\xb1\xb2\xb3\xcd\xdf"},
        RoundTrip{"ＭＳ Ｐゴシック", "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"},
        RoundTrip{"通信障害 発生!", "\x92\xca\x90\x4d\x8f\xe1\x8a\x51\x20\x94\xad\x90\xb6\x21"},
        RoundTrip{"計測時間(μs)", "\x8c\x76\x91\xaa\x8e\x9e\x8a\xd4\x28\x83\xca\x73\x29"}));

TEST(Cp932, RefusesWhatItCannotRepresent) {
    struct Case {
        const char* name;
        std::string input;
        bool toCp932;
    };
    const Case cases[] = {
        {"emoji", "\xf0\x9f\x98\x80", true},
        {"Hangul", "\xea\xb0\x80", true},
        {"invalid UTF-8", "\xff", true},
        {"only approximated (U+301C)", "\xe3\x80\x9c", true},
        {"only approximated (e diaeresis)", "\xc3\xab", true},
        {"unmapped lead byte", "\xa0", false},
        {"unmapped trail byte", "\x81\x7f", false},
    };
    for (const Case& c : cases) {
        // The preset text reveals a conversion that clears or partly fills its output before it
        // fails.
        std::string out = "kept";
        int err = c.toCp932 ? Cp932::FromUtf8(c.input, out) : Cp932::ToUtf8(c.input, out);
        EXPECT_EQ(err, EILSEQ) << c.name;
        EXPECT_EQ(out, "kept") << c.name;
    }
}

TEST(Cp932, ShowingNeverFailsAndStandsInForWhatHasNoMapping) {
    // UTF-8 for U+FFFD, the replacement character.
    const std::string standIn = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // Splitting "a\x80" "b" ends the hex escape, which would otherwise take the b as another
    // digit. In "\x81 x" the space is no valid trail byte, so only the lead byte is replaced and
    // the space stays.
    const Case cases[] = {
        {"", ""},
        {Cp932::Bytes("山田 ｱ"), "山田 ｱ"},
        {"a\x80" "b", "a" + standIn + "b"},
        {"\xA0\xFD\xFE\xFF", standIn + standIn + standIn + standIn},
        {"\x81 x", standIn + " x"},          // a lead byte without its trail
        {"\xF0\x40", "\xEE\x80\x80"},   // the user-defined area shows as private use
        {"x\x82", "x" + standIn},           // cut off after a lead byte
        {"\xED\x40", "\xE7\xBA\x8A"},   // an NEC-selected IBM extension shows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932::Show(c.bytes), c.shown);
    }
}

TEST(Cp932, RefusesATruncatedDoubleByte) {
    std::string out;
    EXPECT_NE(Cp932::ToUtf8("\x82", out), 0);
}

TEST(Cp932, LongTextGrowsTheBuffer) {
    std::string utf8;
    for (int i = 0; i < 5000; ++i) utf8 += "跳躍高ｱ";
    std::string bytes, back;
    ASSERT_EQ(Cp932::FromUtf8(utf8, bytes), 0);
    // Each repeat holds three double-byte kanji and one single-byte katakana, 3 * 2 + 1 = 7 bytes,
    // against 12 in UTF-8.
    EXPECT_EQ(bytes.size(), 5000u * 7);
    ASSERT_EQ(Cp932::ToUtf8(bytes, back), 0);
    EXPECT_EQ(back, utf8);
}

}  // namespace
}  // namespace brumo
