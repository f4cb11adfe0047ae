// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CBrumoResultIo.h"

#include "core/JumpType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "files/CTextFileQv.h"
#include "platform/NumberText.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

ResultSet TwoJumps() {
    ResultSet s;
    s.startTime = {26, 12, 16, 9, 30, 59};
    s.subjectNumber = 12;
    s.subjectName = Cp932::Bytes("山田 太郎");
    s.subjectWeightKg = 61.5f;
    s.trialNumber = 2;
    s.instants = {12345678, 12845678, 20000000, 20600000};
    return s;
}

std::vector<std::string> GoldenLines() {
    std::string utf8;
    Cp932::ToUtf8(test::Golden("result_two_jumps.csv"), utf8);
    std::vector<std::string> lines;
    std::istringstream in(utf8);
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return test::Cp932Text(s);
}

class ResultFile : public ::testing::Test {
protected:
    std::string Path() const { return dir.Join("r.csv"); }
    test::TempDir dir;
    int32_t error = 0;
};

// Byte for byte the Windows stations' file, and one comment line of ours
// (skipped by them): the instants in microseconds, since take-off 12.345678 s
// reads back from its data line as 12.346 s.
TEST_F(ResultFile, WritesTheGoldenFileByteForByte) {
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), TwoJumps(), error)) << error;
    std::string expected = test::Golden("result_two_jumps.csv");
    expected.insert(expected.find("\r\n1,12.346,") + 2,
                    "!brumo:us=12345678%2C12845678%2C20000000%2C20600000\r\n");
    EXPECT_EQ(test::ReadBytes(Path()), expected);
}

// What is read back is what was measured: every instant to the
// microsecond, so the heights of the data lines are the heights everything
// that reads the file computes. A file whose data lines were changed
// elsewhere keeps what they say.
TEST_F(ResultFile, TheInstantsReadBackToTheMicrosecond) {
    ResultSet s = TwoJumps();
    s.instants = {4294966999u, 499u, 20000499u, 20600501u};  // around the wrap, half-ms edges
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), s, error)) << error;
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(Path(), loaded, error)) << error;
    EXPECT_EQ(loaded.instants, s.instants);
    std::string line;
    for (uint32_t k = 1; k <= 2; ++k) {
        std::string again;
        ASSERT_TRUE(CBrumoResultIo::DataLine(s, k, line, error));
        ASSERT_TRUE(CBrumoResultIo::DataLine(loaded, k, again, error));
        EXPECT_EQ(again, line);
    }
    // A long series as well: its microseconds take few enough comment lines
    // for any reader to pass over.
    ResultSet many = TwoJumps();
    many.instants.clear();
    for (uint32_t k = 0; k < 60000; ++k) {
        many.instants.push_back(k * 60001u + 1u);
        many.instants.push_back(k * 60001u + 30777u);
    }
    ASSERT_TRUE(CBrumoResultIo::Save(dir.Join("many.csv"), many, error)) << error;
    ResultSet manyLoaded;
    ASSERT_TRUE(CBrumoResultIo::Load(dir.Join("many.csv"), manyLoaded, error)) << error;
    EXPECT_EQ(manyLoaded.instants, many.instants);
    std::string bytes = test::ReadBytes(Path());
    const size_t at = bytes.find("\r\n2,20.000,");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 2, 8, "2,20.001");
    ResultSet edited;
    ASSERT_TRUE(CBrumoResultIo::Parse(bytes, edited, error)) << error;
    EXPECT_EQ(edited.instants[2], 20001000u);
    EXPECT_EQ(edited.instants[1], 0u);  // the data lines' own, all of them
}

TEST_F(ResultFile, ReadsTheGoldenFileAndWritesItBackTheSame) {
    dir.Write("g.csv", test::Golden("result_two_jumps.csv"));
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(dir.Join("g.csv"), loaded, error)) << error;
    EXPECT_EQ(loaded.startTime, (std::array<uint8_t, 6>{26, 12, 16, 9, 30, 59}));
    EXPECT_EQ(loaded.subjectNumber, 12u);
    EXPECT_EQ(loaded.subjectName, Cp932::Bytes("山田 太郎"));
    EXPECT_FLOAT_EQ(loaded.subjectWeightKg, 61.5f);
    EXPECT_EQ(loaded.trialNumber, 2u);
    EXPECT_EQ(loaded.GetJumpCount(), 2u);
    EXPECT_EQ(loaded.instantCapacity, 4u);
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), loaded, error));
    EXPECT_EQ(test::ReadBytes(Path()), test::Golden("result_two_jumps.csv"));
}

TEST_F(ResultFile, TolerantReading) {
    std::vector<std::string> lines = GoldenLines();
    lines[3] = "被験者名,山田,太郎:2";           // commas and colons stay in the name
    lines[16] = "データ数,3,";                   // the count is not compared
    lines.insert(lines.begin() + 2, "!a comment line");
    lines.insert(lines.begin() + 5, "");
    lines.push_back("3,30.000,30.400,0.400,19.620,");
    lines.push_back("");
    lines.push_back("4,40.000,40.300,0.300,11.036,");
    lines.push_back("5,50.000,50.500,0.500,30.656,");
    std::string text;
    for (const std::string& l : lines) text += l + "\n";  // LF only
    dir.Write("t.csv", test::Cp932Text(text));
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(dir.Join("t.csv"), loaded, error)) << error;
    EXPECT_EQ(loaded.subjectName, Cp932::Bytes("山田,太郎:2"));
    EXPECT_EQ(loaded.GetJumpCount(), 5u);
}

TEST_F(ResultFile, HeaderFailuresPerLine) {
    struct Case {
        size_t line;  // 0-based index into the golden lines
        const char* text;
        int32_t error;
    };
    const Case cases[] = {
        {1, "計測開始時刻 26/12/16 09:30:59", -2112},
        {1, "計測開始時刻,26/12/16 09:30", -2112},
        {1, "計測開始時刻,24/13/01 10:00:00,", -2102},
        {1, "計測開始時刻,24/12/00 10:00:00,", -2102},
        {1, "計測開始時刻,24/12/01 24:00:00,", -2102},
        {1, "計測開始時刻,24/12/01 10:60:00,", -2102},
        {2, "被験者番号 12", -2113},
        {2, "被験者番号,0", -2103},
        {2, "被験者番号,abc", -2103},
        {3, "被験者名 山田", -2114},
        {4, "被験者体重(kg) 61.5", -2115},
        {4, "被験者体重(kg),0", -2105},
        {4, "被験者体重(kg),-3", -2105},
        {5, "被験者試技番号 2", -2116},
        {5, "被験者試技番号,0", -2106},
        {16, "データ数 2", -2117},
        {0, "#V2.3.4", -1010},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = GoldenLines();
        lines[c.line] = c.text;
        dir.Write("h.csv", Join(lines));
        CBrumoResultIo file;
        int32_t err = 0;
        ASSERT_TRUE(file.Open(dir.Join("h.csv"), CTextFileQv::kModeRead, err));
        EXPECT_FALSE(file.ReadHeader(err)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
}

TEST_F(ResultFile, ABadDataLineStopsTheReadWithTheEarlierLinesLoaded) {
    std::vector<std::string> lines = GoldenLines();
    lines[20] = "2,20.000,20.600,0.600";  // four commas
    lines.push_back("3,30.000,30.400,0.400,19.620,");
    dir.Write("d.csv", Join(lines));
    CBrumoResultIo file;
    ASSERT_TRUE(file.Open(dir.Join("d.csv"), CTextFileQv::kModeRead, error));
    ASSERT_TRUE(file.ReadHeader(error));
    EXPECT_FALSE(file.Read(error));
    EXPECT_EQ(error, -2118);
    EXPECT_EQ(file.series.GetJumpCount(), 1u);
    EXPECT_EQ(file.series.subjectNumber, 12u);
}

TEST_F(ResultFile, AFailedLoadLeavesTheCurrentSeriesAlone) {
    std::vector<std::string> lines = GoldenLines();
    lines.resize(10);  // ends inside the statistics block
    dir.Write("short.csv", Join(lines));
    ResultSet current = TwoJumps();
    current.subjectName = "current";
    EXPECT_FALSE(CBrumoResultIo::Load(dir.Join("short.csv"), current, error));
    EXPECT_EQ(error, -1012);
    EXPECT_EQ(current.subjectName, "current");
    EXPECT_EQ(current.instants.size(), 4u);
    EXPECT_FALSE(CBrumoResultIo::Load(dir.Join("missing.csv"), current, error));
    EXPECT_EQ(error, -1005);
}

TEST_F(ResultFile, NoCompleteJumpAndAPendingTakeOff) {
    ResultSet s = TwoJumps();
    s.instants = {5000000};
    s.subjectWeightKg = 50.0f;
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), s, error));
    std::vector<std::string> lines = GoldenLines();
    lines.resize(19);
    lines[4] = "被験者体重(kg),50.000";
    for (size_t i : {9u, 10u, 11u, 13u}) lines[i] = lines[i].substr(0, lines[i].find(",,,")) + ",,,0.000,0.000,";
    lines[12] = "最大値位置,,,0,0,";
    lines[14] = "最小値位置,,,0,0,";
    lines[16] = "データ数,0,";
    EXPECT_EQ(test::ReadBytes(Path()), Join(lines));
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(Path(), loaded, error));
    EXPECT_TRUE(loaded.instants.empty());
}

TEST_F(ResultFile, DataLines) {
    CBrumoResultIo file;
    file.series = TwoJumps();
    std::string line;
    ASSERT_TRUE(file.GetDataLine(1, line, error));
    EXPECT_EQ(line, "1,12.346,12.846,0.500,30.656,");
    EXPECT_FALSE(file.GetDataLine(0, line, error));
    EXPECT_EQ(error, -2111);
    EXPECT_FALSE(file.GetDataLine(3, line, error));
    EXPECT_EQ(error, -2111);
    file.series.instants.clear();
    ASSERT_TRUE(file.SetDataLine("9,4294.967,0.5,0.500,30.656,", error));
    EXPECT_EQ(file.series.instants, (std::vector<uint32_t>{4294966999u, 500000u}));
    EXPECT_FALSE(file.SetDataLine("", error));
    EXPECT_EQ(error, -2118);
    EXPECT_FALSE(file.SetDataLine("1,2,3,4", error));
    EXPECT_EQ(error, -2118);
    EXPECT_FALSE(file.SetDataLine("1,nan,3,4,5,", error));
    EXPECT_EQ(error, -2118);
    EXPECT_EQ(file.series.instants.size(), 2u);
}

// A data-line field is a whole finite number, and an instant lies within the
// device's 32-bit microsecond counter; a landing below its take-off is the
// counter wrapping and loads.
TEST_F(ResultFile, DataLineFieldsAreWholeNumbersWithinTheCounter) {
    static constexpr char kWithNul[] = "1,1.9\0001,2.000,0.100,1.000,";  // a NUL inside a number
    const struct {
        std::string line;
        std::vector<uint32_t> instants;  // empty: refused with -2118
    } cases[] = {
        {"1,12.346,12.846,0.500,30.656,", {12346000u, 12846000u}},
        {"1,4294.967,0.500,0.501,30.779,", {4294966999u, 500000u}},  // wrapped
        {"1,0.000,4294.967,4294.967,2262000000.000,", {0u, 4294966999u}},
        {"1,4294.967295,0.000,0.000,0.000,", {4294967295u, 0u}},
        {"1, 1.000 ,1.500,0.500,30.656,", {1000000u, 1500000u}},
        {"1,1e0,1.5e0,0.5,30.656,", {1000000u, 1500000u}},
        {"1,1.9x1,2.000,0.100,1.000,", {}},
        {"1,abc,2.000,0.100,1.000,", {}},
        {"1,,2.000,0.100,1.000,", {}},
        {std::string(kWithNul, sizeof kWithNul - 1), {}},
        {"1,-1.941,2.000,0.100,1.000,", {}},
        {"1,4294.967296,2.000,0.100,1.000,", {}},
        {"1,1e300,2.000,0.100,1.000,", {}},
        {"1,inf,2.000,0.100,1.000,", {}},
        {"1,0x10,2.000,0.100,1.000,", {}},
        {"1,1.000,2.000,zero,1.000,", {}},
        {"1,1.000,2.000,1.000,1e999,", {}},
    };
    for (const auto& c : cases) {
        CBrumoResultIo file;
        const bool ok = file.SetDataLine(c.line, error);
        EXPECT_EQ(ok, !c.instants.empty()) << c.line;
        if (ok) {
            EXPECT_EQ(file.series.instants, c.instants) << c.line;
        } else {
            EXPECT_EQ(error, -2118) << c.line;
        }
    }
}

// Bytes a Unicode round trip would change or refuse (see the text file tests).
const std::string kOddBytes = "\xED\x40\xEE\xF9\x80\xA0\xFD\xFE\xFF\xB1\xDD";

TEST_F(ResultFile, TheSubjectNameKeepsItsBytesThroughLoadAndSave) {
    ResultSet s = TwoJumps();
    s.subjectName = kOddBytes + Cp932::Bytes("山田");
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), s, error)) << error;
    const std::string written = test::ReadBytes(Path());
    EXPECT_NE(written.find(Cp932::Bytes("被験者名,") + s.subjectName + "\r\n"), std::string::npos);
    // A comment line with such bytes is skipped like any other.
    std::string withComment = written;
    withComment.insert(withComment.find("\r\n") + 2, "!" + kOddBytes + "\r\n");
    dir.Write("c.csv", withComment);
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(dir.Join("c.csv"), loaded, error)) << error;
    EXPECT_EQ(loaded.subjectName, s.subjectName);
    ASSERT_TRUE(CBrumoResultIo::Save(dir.Join("again.csv"), loaded, error));
    EXPECT_EQ(test::ReadBytes(dir.Join("again.csv")), written);
}

// A name code page 932 cannot hold: line 4 gets its nearest form, the whole
// name a station comment line after the column units, which this station
// reads back and other stations skip. A comment that no longer fits line 4
// (the name edited elsewhere) is not taken.
TEST_F(ResultFile, TheWholeNameTravelsInAStationCommentLine) {
    ResultSet s = TwoJumps();
    s.subjectName = "Jose Muller";
    s.personName = "José Müller";
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), s, error)) << error;
    std::vector<std::string> lines;
    {
        std::istringstream in(test::ReadBytes(Path()));
        for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
    }
    ASSERT_GE(lines.size(), 22u);
    EXPECT_EQ(lines[3], Cp932::Bytes("被験者名,") + "Jose Muller");
    EXPECT_EQ(lines[19], "!brumo:name=Jos%C3%A9%20M%C3%BCller");
    EXPECT_EQ(lines[20].substr(0, 10), "!brumo:us=");
    EXPECT_EQ(lines[21].substr(0, 2), "1,");
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(Path(), loaded, error)) << error;
    EXPECT_EQ(loaded.personName, "José Müller");
    EXPECT_EQ(loaded.subjectName, "Jose Muller");
    struct Case {
        const char* what;
        std::string line4;
        std::string comment;
        const char* person;
    } cases[] = {
        {"edited elsewhere", "Jose Mueller", "!brumo:name=Jos%C3%A9%20M%C3%BCller", ""},
        {"bad escape", "Jose Muller", "!brumo:name=Jos%C3%A%20M%C3%BCller", ""},
        {"a line break inside", "Jose Muller", "!brumo:name=Jos%0A%C3%A9", ""},
        {"not UTF-8", "Jose Muller", "!brumo:name=Jos%E9", ""},
        {"another key", "Jose Muller", "!brumo:colour=Jos%C3%A9%20M%C3%BCller", ""},
        {"first of a few", "Jose Muller", "!brumo:colour=red\r\n!brumo:name=Jos%C3%A9%20M%C3%BCller",
         "José Müller"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> edited = lines;
        edited[3] = Cp932::Bytes("被験者名,") + c.line4;
        edited[19] = c.comment;
        std::string bytes;
        for (const std::string& l : edited) bytes += l + "\r\n";
        ResultSet r;
        ASSERT_TRUE(CBrumoResultIo::Parse(bytes, r, error)) << c.what << " " << error;
        EXPECT_EQ(r.personName, c.person) << c.what;
        EXPECT_EQ(r.GetJumpCount(), 2u) << c.what;
    }
}

// A rebound series says so in station comment lines, with the jumps after a
// break; this station reads them back, and a reader that knows nothing of
// them (every '!' line skipped, as the base text file does) loads the same
// jumps.
TEST_F(ResultFile, AReboundSeriesCarriesItsModeInCommentLines) {
    ResultSet s = TwoJumps();
    s.rebound = true;
    s.breaks = {1, 2};
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), s, error)) << error;
    const std::string bytes = test::ReadBytes(Path());
    EXPECT_NE(bytes.find("\r\n!brumo:mode=rebound\r\n!brumo:breaks=1%2C2\r\n!brumo:us="),
              std::string::npos);
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(Path(), loaded, error)) << error;
    EXPECT_TRUE(loaded.rebound);
    EXPECT_EQ(loaded.breaks, (std::vector<uint32_t>{1, 2}));
    // The same file without the lines: the same jumps, no mode.
    std::string plain = bytes;
    for (const char* line : {"!brumo:mode=rebound\r\n", "!brumo:breaks=1%2C2\r\n"}) {
        plain.erase(plain.find(line), std::string(line).size());
    }
    ResultSet without;
    ASSERT_TRUE(CBrumoResultIo::Parse(plain, without, error)) << error;
    EXPECT_EQ(without.instants, loaded.instants);
    EXPECT_FALSE(without.rebound);
    // What a reader that skips comment lines sees: every other line alike.
    CTextFileQv a, b;
    ASSERT_TRUE(a.OpenBytes(bytes, error) && b.OpenBytes(plain, error));
    std::string la, lb;
    int32_t ea = 0, eb = 0;
    while (a.Read(la, ea)) {
        ASSERT_TRUE(b.Read(lb, eb));
        EXPECT_EQ(la, lb);
    }
    EXPECT_FALSE(b.Read(lb, eb));
}

// Every jump type travels in the file: a countermovement series and a
// rebound series write no type line (their files are as they always were);
// the other types name themselves, a drop jump with its box height, a
// timed test with its seconds; a reader that knows nothing of the lines
// reads the same data.
TEST_F(ResultFile, EveryJumpTypeTravelsInCommentLinesOnlyWhereTheModeDoesNotSayIt) {
    const struct {
        JumpType type;
        bool rebound;
        uint32_t drop, seconds;
        const char* lines;  // the type's comment lines, "" for none
    } cases[] = {
        {JumpType::kCmj, false, 0, 0, ""},
        {JumpType::kRj, true, 0, 0, "!brumo:mode=rebound\r\n"},
        {JumpType::kSj, false, 0, 0, "!brumo:type=sj\r\n"},
        {JumpType::kCmjArms, false, 0, 0, "!brumo:type=cmj-arms\r\n"},
        {JumpType::kDj, false, 40, 0, "!brumo:type=dj\r\n!brumo:drop=40\r\n!brumo:drops=%s\r\n"},
        {JumpType::kRjTime, true, 0, 15, "!brumo:mode=rebound\r\n!brumo:type=rj-time\r\n!brumo:seconds=15\r\n"},
    };
    ResultSet plain = TwoJumps();
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), plain, error)) << error;
    const std::string cmjBytes = test::ReadBytes(Path());
    for (const auto& c : cases) {
        ResultSet s = TwoJumps();
        s.type = c.type;
        s.rebound = c.rebound;
        s.dropCm = c.drop;
        s.testSeconds = c.seconds;
        std::string lines = c.lines;
        if (c.type == JumpType::kDj) {
            // Each jump's landing from the box, and one for an attempt not stored.
            s.drops = {s.instants[0] - 200000, s.instants[2] - 250000, s.instants[3] + 900000};
            const size_t at = lines.find("%s");
            lines.replace(at, 2, std::to_string(s.drops[0]) + "%2C" + std::to_string(s.drops[1]));
        }
        ASSERT_TRUE(CBrumoResultIo::Save(Path(), s, error)) << error;
        std::string bytes = test::ReadBytes(Path());
        if (lines.empty()) {
            EXPECT_EQ(bytes, cmjBytes);
        } else {
            const size_t at = bytes.find(lines);
            ASSERT_NE(at, std::string::npos) << lines;
            // Without the type's lines the file is the countermovement one.
            bytes.erase(at, lines.size());
            EXPECT_EQ(bytes, cmjBytes) << lines;
        }
        ResultSet loaded;
        ASSERT_TRUE(CBrumoResultIo::Load(Path(), loaded, error)) << error;
        EXPECT_EQ(JumpTypes::Of(loaded), c.type) << lines;
        EXPECT_EQ(loaded.rebound, c.rebound);
        EXPECT_EQ(loaded.dropCm, c.drop);
        EXPECT_EQ(loaded.testSeconds, c.seconds);
        EXPECT_EQ(loaded.instants, s.instants);
        s.KeepDropsOfJumps();
        EXPECT_EQ(loaded.drops, s.drops);
    }
}

// A file's jump-test lines are checked, never trusted: a box height or a
// test's time outside what a station measures is not taken (no Bosco power
// over -5 s), and landings from the box that are not digits or that give a
// contact no drop jump has (the take-off first, or 4294 s on the mat) are
// dropped whole; the data lines still load.
TEST_F(ResultFile, CraftedJumpTestLinesAreNotTaken) {
    ResultSet s = TwoJumps();
    s.type = JumpType::kDj;
    s.dropCm = 40;
    s.drops = {s.instants[0] - 200000, s.instants[2] - 250000};
    const std::string good = std::to_string(s.drops[0]) + "%2C" + std::to_string(s.drops[1]);
    const struct {
        const char* what;
        std::string from, to;
        uint32_t drop, seconds;
        size_t drops;
    } cases[] = {
        {"as written", "", "", 40, 0, 2},
        {"a take-off before its landing", good,
         std::to_string(s.instants[0] + 1000) + "%2C" + std::to_string(s.drops[1]), 40, 0, 0},
        {"a landing 3 s before", good,
         std::to_string(s.instants[0] - 3000000) + "%2C" + std::to_string(s.drops[1]), 40, 0, 0},
        {"a sign", good, "-1%2C" + std::to_string(s.drops[1]), 40, 0, 0},
        {"letters", good, "abc", 40, 0, 0},
        {"no box", "!brumo:drop=40", "!brumo:drop=0", 0, 0, 2},
        {"a box above any", "!brumo:drop=40", "!brumo:drop=999", 0, 0, 2},
        {"a negative time", "!brumo:drop=40", "!brumo:drop=40\r\n!brumo:seconds=-5", 40, 0, 2},
        {"a time above any", "!brumo:drop=40", "!brumo:drop=40\r\n!brumo:seconds=61", 40, 0, 2},
        {"a time", "!brumo:drop=40", "!brumo:drop=40\r\n!brumo:seconds=30", 40, 30, 2},
    };
    ASSERT_TRUE(CBrumoResultIo::Save(Path(), s, error)) << error;
    const std::string bytes = test::ReadBytes(Path());
    for (const auto& c : cases) {
        std::string crafted = bytes;
        if (!c.from.empty()) {
            const size_t at = crafted.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.what;
            crafted.replace(at, c.from.size(), c.to);
        }
        dir.Write("crafted.csv", crafted);
        ResultSet loaded;
        ASSERT_TRUE(CBrumoResultIo::Load(dir.Join("crafted.csv"), loaded, error)) << c.what << ": " << error;
        EXPECT_EQ(loaded.instants, s.instants) << c.what;
        EXPECT_EQ(loaded.dropCm, c.drop) << c.what;
        EXPECT_EQ(loaded.testSeconds, c.seconds) << c.what;
        EXPECT_EQ(loaded.drops.size(), c.drops) << c.what;
    }
}

TEST_F(ResultFile, TheStartTimeFieldsAreCountedInBytes) {
    std::vector<std::string> lines = GoldenLines();
    // Half-width katakana are one byte each in the file.
    lines[1] = "計測開始時刻,26ｰ12ｰ16ｱ09ｰ30ｰ59";
    dir.Write("k.csv", Join(lines));
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(dir.Join("k.csv"), loaded, error)) << error;
    EXPECT_EQ(loaded.startTime, (std::array<uint8_t, 6>{26, 12, 16, 9, 30, 59}));
}

TEST_F(ResultFile, DataEndingBeforeTheDeclaredCountIsRefused) {
    struct Case {
        const char* name;
        int declared;
        int comments;  // comment lines before the second data line
        bool loads;
    };
    const Case cases[] = {
        {"as declared", 2, 0, true},
        {"more than declared", 1, 0, true},
        {"one short", 3, 0, false},
        {"hidden by comments past the limit", 2, 51, false},
        {"comments within the limit", 2, 50, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = GoldenLines();
        lines[16] = "データ数," + std::to_string(c.declared) + ",";
        lines.insert(lines.begin() + 20, c.comments, "!skipped");
        dir.Write("n.csv", Join(lines));
        ResultSet loaded;
        EXPECT_EQ(CBrumoResultIo::Load(dir.Join("n.csv"), loaded, error), c.loads) << c.name;
        if (!c.loads) {
            EXPECT_EQ(error, -2117) << c.name;
        }
    }
}

// Any series the station can hold (a valid subject, a stamped start time, any
// instants on the wrapping counter) saves to a file that loads back equal at
// the file's millisecond precision; a loaded series saves and loads exactly.
TEST_F(ResultFile, AnySeriesTheStationCanHoldSavesAndLoadsBack) {
    std::mt19937 random(20261216);
    auto pick = [&](uint32_t lo, uint32_t hi) {
        return std::uniform_int_distribution<uint32_t>(lo, hi)(random);
    };
    const float weights[] = {0.0005f, 0.001f, 61.5f, 1e6f, 3.4e38f};
    for (int round = 0; round < 300; ++round) {
        MeasurementSettings settings;
        settings.subjectNumber = pick(0, 3) == 0 ? pick(0x80000000u, 0xFFFFFFFFu) : pick(1, 999);
        settings.trialNumber = pick(0, 3) == 0 ? 0xFFFFFFFFu : pick(1, 99);
        settings.subjectWeightKg = pick(0, 1) ? weights[pick(0, 4)]
                                              : static_cast<float>(pick(1, 300000)) / 1000.0f;
        settings.subjectName.clear();
        for (uint32_t i = pick(0, 20); i > 0; --i) {
            char c = static_cast<char>(pick(1, 255));
            if (c != '\n') settings.subjectName += c;
        }
        ResultSet series;
        ASSERT_TRUE(series.BeginSeries(settings).empty());
        series.StampStartTime({2000 + static_cast<int>(pick(0, 99)), static_cast<int>(pick(1, 12)),
                               static_cast<int>(pick(1, 31)), static_cast<int>(pick(0, 23)),
                               static_cast<int>(pick(0, 59)), static_cast<int>(pick(0, 59))});
        uint32_t t = pick(0, 0xFFFFFFFFu);
        for (uint32_t k = pick(1, 30); k > 0; --k) {
            series.AppendInstant(t += pick(0, 5000000));
            series.AppendInstant(t += pick(1, 2000000));
        }
        ASSERT_TRUE(CBrumoResultIo::Save(Path(), series, error)) << error;
        ResultSet loaded;
        ASSERT_TRUE(CBrumoResultIo::Load(Path(), loaded, error)) << round << ": " << error;
        EXPECT_EQ(loaded.startTime, series.startTime);
        EXPECT_EQ(loaded.subjectNumber, series.subjectNumber);
        EXPECT_EQ(loaded.subjectName, series.subjectName);
        EXPECT_EQ(NumberText::Fixed3(loaded.subjectWeightKg), NumberText::Fixed3(series.subjectWeightKg));
        EXPECT_EQ(loaded.trialNumber, series.trialNumber);
        ASSERT_EQ(loaded.instants.size(), series.instants.size());
        for (size_t i = 0; i < series.instants.size(); ++i) {
            const uint32_t apart = loaded.instants[i] - series.instants[i];  // modulo 2^32
            EXPECT_TRUE(apart <= 500 || apart >= 0xFFFFFFFFu - 500) << round << " " << i;
        }
        ASSERT_TRUE(CBrumoResultIo::Save(Path(), loaded, error));
        ResultSet again;
        ASSERT_TRUE(CBrumoResultIo::Load(Path(), again, error));
        EXPECT_EQ(again.instants, loaded.instants);
        EXPECT_EQ(again.subjectWeightKg, loaded.subjectWeightKg);
    }
}

TEST(ResultFileInstants, SecondsToInstantIsDefinedForAnyNumber) {
    struct Case {
        double seconds;
        bool ok;
        uint32_t instant;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {12.845678, true, 12845678},      {4294.967, true, 4294966999u},
        {4294.967295, true, 4294967295u}, {4294.967296, true, 0},
        {4300.0, true, 5032704},          {-0.000001, true, 4294967295u},
        {-0.0000005, true, 0},            {1e300, true, 0},
        {inf, false, 0},                  {-inf, false, 0},
        {std::nan(""), false, 0},
    };
    for (const Case& c : cases) {
        uint32_t instant = 77;
        EXPECT_EQ(CBrumoResultIo::SecondsToInstant(c.seconds, instant), c.ok) << c.seconds;
        if (c.ok) {
            EXPECT_EQ(instant, c.instant) << c.seconds;
        }
    }
}

TEST(ResultFileErrorText, Convention) {
    test::ExpectErrorTexts(&CBrumoResultIo::ErrorText, {
        {-2102, "Error No. [-2102] : 計測開始時刻が不正です。"},
        {-2118, "Error No. [-2118] : 計測データ行の書式が不正です。"},
        {-1010, "Error No. [-1010] : バージョン情報の書式が不正です。"},
        {5, "Error No. [5] : GetLastError"},
        {-1999, nullptr},
        {-2119, nullptr},
        {0, nullptr},
    });
}

}  // namespace
}  // namespace brumo
