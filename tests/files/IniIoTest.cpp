// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CBrumoTimerIniIo.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/files/FileTestSupport.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using Ini = CBrumoTimerIniIo;

// Fixture for the settings tests: each test gets its own temp folder, and the helpers pass
// settings through real files, so what is compared is bytes on disk. The helpers and most tests
// share `error`, so a code has to be checked before the next call that may set it.
class SettingsFile : public ::testing::Test {
protected:
    // Reads UTF-8 text (converted to CP932) into `ini`.
    bool ReadText(const std::string& utf8, Ini& ini) {
        dir.Write("s.ini", test::Cp932Text(utf8));
        // False means that either Open or Read failed, and `error` tells them apart. Close also
        // runs after a failed Read, so a test can call this again with the same `ini`.
        if (!ini.Open(dir.Join("s.ini"), CTextFileQv::kModeRead, error)) return false;
        bool ok = ini.Read(error);
        ini.Close();
        return ok;
    }
    // The bytes are read back only after Commit, the last step of a write. The checks are EXPECT
    // because gtest's ASSERT macros can't be used in a function that returns a value.
    std::string WriteBytes(Ini& ini) {
        EXPECT_TRUE(ini.Open(dir.Join("out.ini"), CTextFileQv::kModeWrite, error));
        EXPECT_TRUE(ini.Write(error));
        EXPECT_TRUE(ini.Commit(error));
        return test::ReadBytes(dir.Join("out.ini"));
    }
    test::TempDir dir;
    int32_t error = 0;
};

TEST_F(SettingsFile, DefaultsWriteTheGoldenFile) {
    Ini ini;
    ASSERT_TRUE(ini.SetDefault(error));
    EXPECT_EQ(WriteBytes(ini), test::Golden("settings_default.ini"));
}

TEST_F(SettingsFile, TheGoldenFileReadsAndWritesBackUnchanged) {
    dir.Write("g.ini", test::Golden("settings_default.ini"));
    Ini ini;
    ASSERT_TRUE(ini.Open(dir.Join("g.ini"), CTextFileQv::kModeRead, error));
    ASSERT_TRUE(ini.Read(error));
    ini.Close();
    EXPECT_EQ(ini.entries.size(), 49u);
    EXPECT_EQ(ini.GetGraphCount(), 6);
    EXPECT_EQ(ini.GetEdgeCount(), 3);
    // Find gives nullptr for a missing key, so this must stop the test before the next line
    // dereferences the result.
    ASSERT_NE(ini.Find(Ini::kFontName), nullptr);
    // Values are held as CP932 bytes, not UTF-8, so the expected literal is converted before
    // comparing.
    EXPECT_EQ(ini.Find(Ini::kFontName)->value, Cp932::Bytes("ＭＳ Ｐゴシック"));
    EXPECT_EQ(WriteBytes(ini), test::Golden("settings_default.ini"));
}

// Of the seven lines after the version, five become entries: the one without a colon and the one
// starting with "!" are dropped. A line is split at its first colon, so the name keeps its second
// one.
TEST_F(SettingsFile, KeysAndValuesAsRead) {
    Ini ini;
    ASSERT_TRUE(ReadText("#V1.02.03\n"
                         "被験者名:山田:太郎\n"
                         " ポート番号:3\n"
                         "no separator here\n"
                         "!ポート番号:9\n"
                         "グラフ数:2\n"
                         "グラフ数:3\n"
                         "自動リセットフラグ:TRUE\n",
                         ini));
    ASSERT_EQ(ini.entries.size(), 5u);
    EXPECT_EQ(ini.Find(Ini::kSubjectName)->value, Cp932::Bytes("山田:太郎"));
    EXPECT_EQ(ini.Find(Ini::kPortNumber), nullptr);  // the spaced key is another key
    EXPECT_EQ(ini.GetGraphCount(), 2);               // the first of two serves
    // The flag in the file is "TRUE", and only lowercase "true" counts as set.
    EXPECT_FALSE(Ini::ReadFlag(ini.Find(Ini::kAutoReset)->value));
    // Setting an existing key changes its first entry in place, so 2 becomes 4 while the duplicate
    // keeps 3. The port number matches no entry, because the spaced key differs, and is appended
    // at the end. The version line is kept, and the "\n" endings come out as "\r\n".
    ASSERT_TRUE(ini.SetGraphCount(4, error));
    ASSERT_TRUE(ini.SetPortNumber(7, error));
    EXPECT_EQ(WriteBytes(ini), test::Cp932Text("#V1.02.03\r\n"
                                               "被験者名:山田:太郎\r\n"
                                               " ポート番号:3\r\n"
                                               "グラフ数:4\r\n"
                                               "グラフ数:3\r\n"
                                               "自動リセットフラグ:TRUE\r\n"
                                               "ポート番号:7\r\n"));
}

// Bytes a Unicode round trip would change or refuse: NEC-selected IBM
// extensions, bytes without a mapping, half-width katakana.
const std::string kOddBytes = "\xED\x40\xEE\xF9\x80\xA0\xFD\xFE\xFF\xB1\xDD";

TEST_F(SettingsFile, EntriesKeepTheirBytesThroughReadAndWrite) {
    const std::string text = "#V1.00.01\r\n" + Cp932::Bytes("被験者名:") + kOddBytes + "\r\n" +
                             "!" + kOddBytes + "\r\n" +  // a comment line with them
                             kOddBytes + ":" + kOddBytes + "\r\n" +  // a key no one uses
                             Cp932::Bytes("ポート番号:3") + "\r\n";
    // Written directly, not through ReadText, whose conversion expects UTF-8 and could not carry
    // these bytes.
    dir.Write("odd.ini", text);
    Ini ini;
    ASSERT_TRUE(ini.Open(dir.Join("odd.ini"), CTextFileQv::kModeRead, error));
    ASSERT_TRUE(ini.Read(error)) << error;
    ini.Close();
    ASSERT_EQ(ini.entries.size(), 3u);
    EXPECT_EQ(ini.Find(Ini::kSubjectName)->value, kOddBytes);
    ASSERT_TRUE(ini.SetSubjectName(ini.Find(Ini::kSubjectName)->value, error));
    std::string expected = text;
    // Comment lines are not kept as entries, so the expected text loses that line: "!", the 11 odd
    // bytes and "\r\n", 11 + 3 = 14 bytes.
    expected.erase(expected.find("!"), kOddBytes.size() + 3);
    EXPECT_EQ(WriteBytes(ini), expected);
}

TEST_F(SettingsFile, TypedTextIsEnteredOnlyWhenTheFileCanHoldIt) {
    struct Case {
        const char* typed;
        bool entered;
    };
    const Case cases[] = {
        {"山田 太郎", true}, {"ｱｲｳ", true}, {"～", true}, {"", true},
        {"ë", false}, {"\xE3\x80\x9C", false} /* U+301C */, {"\xF0\x9F\x98\x80", false},
        {"\xFF", false} /* not UTF-8 */,
    };
    // What the conditions dialog enters for a typed name.
    for (const Case& c : cases) {
        std::string bytes;
        // FromUtf8 returns 0 only when the whole text could be converted; an empty text counts as
        // converted.
        EXPECT_EQ(Cp932::FromUtf8(c.typed, bytes) == 0, c.entered) << c.typed;
        if (c.entered) {
            EXPECT_EQ(bytes, Cp932::Bytes(c.typed)) << c.typed;
        }
    }
}

TEST_F(SettingsFile, ValueKinds) {
    struct Case {
        const char* text;
        uint32_t asUnsigned;
        int32_t asSigned;
        double asReal;
    };
    // Parsing stops at the first character that doesn't fit, so "3x" is 3 and "1e+06" is 1 as an
    // integer but a million as a real. Too large a number is clamped to the limit of its type. A
    // small negative read as unsigned wraps instead: "-10" gives 4294967296 - 10 = 4294967286.
    const Case cases[] = {
        {"3", 3, 3, 3.0},
        {" 3", 3, 3, 3.0},
        {"3x", 3, 3, 3.0},
        {"x", 0, 0, 0.0},
        {"", 0, 0, 0.0},
        {"-1", 4294967295u, -1, -1.0},
        {"+7", 7, 7, 7.0},
        {"99999999999", 4294967295u, 2147483647, 99999999999.0},
        {"-99999999999", 4294967295u, -2147483647 - 1, -99999999999.0},
        {"65.5", 65, 65, 65.5},
        {"1e+06", 1, 1, 1e6},
        {"-10", 4294967286u, -10, -10.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ini::ReadUnsigned(c.text), c.asUnsigned) << c.text;
        EXPECT_EQ(Ini::ReadSigned(c.text), c.asSigned) << c.text;
        EXPECT_DOUBLE_EQ(Ini::ReadReal(c.text), c.asReal) << c.text;
    }
    EXPECT_TRUE(Ini::ReadFlag("true"));
    for (const char* f : {"TRUE", "true ", " true", "1", "false", ""}) {
        EXPECT_FALSE(Ini::ReadFlag(f)) << f;
    }
}

TEST_F(SettingsFile, RealsInGeneralNotationReadBackAsWritten) {
    // The samples need at most six significant digits, so the short text loses nothing. 123456 is
    // still written out, while 1e6 has seven digits and switches to the exponent form.
    const std::pair<float, const char*> cases[] = {
        {50.0f, "50"}, {-10.0f, "-10"}, {65.5f, "65.5"}, {1e6f, "1e+06"},
        {0.0001f, "0.0001"}, {123456.0f, "123456"}, {0.1f, "0.1"}};
    for (auto [value, text] : cases) {
        Ini ini;
        ASSERT_TRUE(ini.SetGraphRangeUpper(1, value, error));
        EXPECT_EQ(ini.Find(Cp932::Bytes("グラフレンジ上1"))->value, text);
        float back = 0;
        ASSERT_TRUE(ini.GetGraphRangeUpper(1, back));
        EXPECT_FLOAT_EQ(back, value);
    }
}

TEST_F(SettingsFile, SettersAcceptTheirRangeOnly) {
    using Setter = std::function<bool(Ini&, int64_t, int32_t&)>;
    struct Case {
        const char* key;
        // One signature for setters of different argument types. The value travels as int64_t
        // because the table holds both -1 and 4294967295, which no 32-bit type covers together.
        Setter set;
        std::vector<int64_t> accepted;
        std::vector<int64_t> refused;
        int32_t code;
    };
    auto u = [](bool (Ini::*f)(uint32_t, int32_t&)) {
        return [f](Ini& i, int64_t v, int32_t& e) { return (i.*f)(static_cast<uint32_t>(v), e); };
    };
    auto s = [](bool (Ini::*f)(int32_t, int32_t&)) {
        return [f](Ini& i, int64_t v, int32_t& e) { return (i.*f)(static_cast<int32_t>(v), e); };
    };
    // Limits are tested on both sides where there are two, such as 1 and 255 against 0 and 256 for
    // the port. Baud rates are a list rather than a range: 14400 passes, 56000 does not. The jumps
    // per set take every 32-bit value, so that row has nothing to refuse and its code is unused.
    const Case cases[] = {
        {"ポート番号", u(&Ini::SetPortNumber), {1, 255}, {0, 256}, -2011},
        {"ボーレート", u(&Ini::SetBaudRate), {110, 9600, 14400, 128000, 256000, 1000000},
         {56000, 9601, 0, 2000000}, -2012},
        {"パリティ", u(&Ini::SetParity), {0, 4}, {5}, -2013},
        {"ストップビット", u(&Ini::SetStopBits), {0, 2}, {3}, -2014},
        {"データビット", u(&Ini::SetDataBits), {5, 8}, {4, 9}, -2015},
        {"被験者番号", u(&Ini::SetSubjectNumber), {1, 4294967295}, {0}, -2017},
        {"被験者試技番号", u(&Ini::SetTrialNumber), {1}, {0}, -2020},
        {"計測回数", u(&Ini::SetEdgeCount), {2, 12}, {1, 13}, -2045},
        {"測定回数", u(&Ini::SetJumpsPerSet), {0, 4294967295}, {}, 0},
        {"抜重キャンセル時間(ms)", u(&Ini::SetUnweightCancelTime), {1}, {0}, -2024},
        {"グラフ数", u(&Ini::SetGraphCount), {1, 255}, {0, 256}, -2034},
        {"現在値表示フォントポイント", s(&Ini::SetCurrentValueFontPoint), {4, 100}, {3, -1},
         -2042},
        {"全跳躍高表示フォントポイント", s(&Ini::SetAllHeightsFontPoint), {4}, {1}, -2048},
        {"統計情報表示フォントポイント", s(&Ini::SetStatisticsFontPoint), {4}, {0}, -2044},
    };
    for (const Case& c : cases) {
        Ini ini;
        const std::string key = Cp932::Bytes(c.key);
        for (int64_t v : c.accepted) {
            EXPECT_TRUE(c.set(ini, v, error)) << c.key << " " << v;
            ASSERT_NE(ini.Find(key), nullptr) << c.key;
            EXPECT_EQ(ini.Find(key)->value, std::to_string(v)) << c.key;
        }
        // The last accepted value, which each refused call below must leave in place. Every row
        // therefore needs at least one accepted value, or Find would return nullptr here.
        const std::string kept = ini.Find(key)->value;
        for (int64_t v : c.refused) {
            // Cleared each time, so that a code left by the previous refusal cannot satisfy the
            // check.
            error = 0;
            EXPECT_FALSE(c.set(ini, v, error)) << c.key << " " << v;
            EXPECT_EQ(error, c.code) << c.key << " " << v;
            EXPECT_EQ(ini.Find(key)->value, kept) << c.key;
        }
    }
}

TEST_F(SettingsFile, OtherSetters) {
    Ini ini;
    EXPECT_FALSE(ini.SetSubjectWeight(0.0f, error));
    EXPECT_EQ(error, -2019);
    // A refused value creates no entry, so the key is still absent.
    EXPECT_EQ(ini.Find(Ini::kSubjectWeight), nullptr);
    ASSERT_TRUE(ini.SetSubjectWeight(65.5f, error));
    EXPECT_EQ(ini.Find(Ini::kSubjectWeight)->value, "65.5");
    EXPECT_FALSE(ini.SetFontName("", error));
    EXPECT_EQ(error, -2039);
    // An empty subject name is accepted, unlike the empty font name above.
    ASSERT_TRUE(ini.SetSubjectName("", error));
    ASSERT_TRUE(ini.SetFlowControl(error));
    EXPECT_EQ(ini.Find(Ini::kFlowControl)->value, "0");
    ASSERT_TRUE(ini.SetAutoReset(false, error));
    EXPECT_EQ(ini.Find(Ini::kAutoReset)->value, "false");
}

TEST_F(SettingsFile, NumberedKeysAreCheckedAgainstTheirCount) {
    Ini ini;
    // No count key: any number up to 255 passes.
    EXPECT_TRUE(ini.SetGraphFlag(255, true, error));
    EXPECT_TRUE(ini.SetEdgeMode(200, 2, error));
    EXPECT_FALSE(ini.SetGraphFlag(0, true, error));
    EXPECT_EQ(error, -2040);
    // The count may be set below numbers already stored: the flag for graph 255 was entered
    // before, and from here on its getter refuses it.
    ASSERT_TRUE(ini.SetGraphCount(3, error));
    ASSERT_TRUE(ini.SetEdgeCount(2, error));
    struct Case {
        const char* name;
        std::function<bool(int32_t&)> call;
        int32_t code;
    };
    // Each row breaks one rule: a number above the count, number 0, or a value above 3. A bad
    // number and a bad value give the same code within one setter, such as -2035 for the range
    // type.
    const Case refused[] = {
        {"flag 4", [&](int32_t& e) { return ini.SetGraphFlag(4, true, e); }, -2040},
        {"type 4", [&](int32_t& e) { return ini.SetGraphRangeType(4, 1, e); }, -2035},
        {"type value 2 ok, 4 not", [&](int32_t& e) { return ini.SetGraphRangeType(1, 4, e); }, -2035},
        {"upper 4", [&](int32_t& e) { return ini.SetGraphRangeUpper(4, 1, e); }, -2036},
        {"lower 0", [&](int32_t& e) { return ini.SetGraphRangeLower(0, 1, e); }, -2037},
        {"edge 3", [&](int32_t& e) { return ini.SetEdgeMode(3, 1, e); }, -2046},
        {"edge mode 4", [&](int32_t& e) { return ini.SetEdgeMode(1, 4, e); }, -2046},
    };
    for (const Case& c : refused) {
        int32_t e = 0;
        EXPECT_FALSE(c.call(e)) << c.name;
        EXPECT_EQ(e, c.code) << c.name;
    }
    // The count itself is the last valid number, here 3 of 3.
    ASSERT_TRUE(ini.SetGraphRangeType(3, 2, error));
    uint8_t type = 0;
    EXPECT_TRUE(ini.GetGraphRangeType(3, type));
    EXPECT_EQ(type, 2);
    bool flag = false;
    EXPECT_FALSE(ini.GetGraphFlag(255, flag));  // beyond the count now
    EXPECT_FALSE(ini.GetGraphFlag(2, flag));    // absent
    uint8_t mode = 9;
    EXPECT_FALSE(ini.GetEdgeMode(0, mode));
    // A failed getter leaves its output alone, so the 9 set beforehand survives.
    EXPECT_EQ(mode, 9);
}

TEST_F(SettingsFile, GettersOfAbsentCountsAndNarrowValues) {
    Ini ini;
    // Without a count key the getters answer 255, which matches the numbered setters accepting
    // numbers up to 255 in that case.
    EXPECT_EQ(ini.GetEdgeCount(), 255);
    EXPECT_EQ(ini.GetGraphCount(), 255);
    ASSERT_TRUE(ReadText("#V1.00.01\nグラフ数:9\n計測パルスのエッジモード1:300\n", ini));
    EXPECT_EQ(ini.GetGraphCount(), 9);
    uint8_t mode = 0;
    ASSERT_TRUE(ini.GetEdgeMode(1, mode));
    // The getter keeps the low 8 bits of what the file says: 300 - 256 = 44. The range check of
    // SetEdgeMode is not applied on reading.
    EXPECT_EQ(mode, 44);
}

TEST_F(SettingsFile, ReadingEdges) {
    Ini ini;
    // A marker entry that shows what Read does to existing entries: the three failed reads leave
    // it alone, and the successful one adds to it, giving two entries. A caller who wants only the
    // file's contents must start with an empty object.
    ini.entries.push_back({"keep", "me"});
    EXPECT_FALSE(ReadText("\xef\xbb\xbf#V1.00.01\nポート番号:1\n", ini));
    EXPECT_EQ(error, -1010);
    // The version must be on the very first line; even one empty line before it makes the read
    // fail.
    EXPECT_FALSE(ReadText("\n#V1.00.01\nポート番号:1\n", ini));
    // This version line is well formed but its number is not accepted, hence -1001 instead of the
    // format error -1010.
    EXPECT_FALSE(ReadText("#V1.00.00\nポート番号:1\n", ini));
    EXPECT_EQ(error, -1001);
    EXPECT_EQ(ini.entries.size(), 1u);
    // More than 50 empty lines in a row end the reading, successfully.
    std::string text = "#V1.00.01\nポート番号:1\n" + std::string(51, '\n') + "パリティ:2\n";
    // The 51 empty lines exceed the limit by one, so the parity line after them is never reached
    // although Read reports success.
    ASSERT_TRUE(ReadText(text, ini));
    EXPECT_EQ(ini.entries.size(), 2u);
    EXPECT_EQ(ini.Find(Ini::kParity), nullptr);
}

// The table covers codes with their own text, codes that give only "dummy", and a positive code,
// which is labelled GetLastError. -2010 and -2049 lie just outside the codes that have a text.
TEST(SettingsFileErrorText, Convention) {
    test::ExpectErrorTexts(&Ini::ErrorText, {
        {-2012, "Error No. [-2012] : ボーレートの書式が不正です。"},
        {-2018, "Error No. [-2018] : 被験者名の書式が不正です。"},
        {-2021, "Error No. [-2021] : dummy"},
        {-2030, "Error No. [-2030] : dummy"},
        {-2038, "Error No. [-2038] : dummy"},
        {-2048, "Error No. [-2048] : 全跳躍高表示フォントポイントの書式が不正です。"},
        {-1010, "Error No. [-1010] : バージョン情報の書式が不正です。"},
        {5, "Error No. [5] : GetLastError"},
        {-2010, nullptr},
        {-2049, nullptr},
        {-2102, nullptr},
        {0, nullptr},
    });
}

}  // namespace
}  // namespace brumo
