// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SeriesJournal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/RecoveredSeries.h"
#include "files/CBrumoResultIo.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

// A series as a station measures it: a subject whose name has bytes of
// every kind (a NUL and high bytes included) and a take-off near the wrap.
ResultSet Subject() {
    ResultSet s;
    s.startTime = {26, 12, 16, 17, 45, 3};
    s.subjectNumber = 42;
    s.subjectName = std::string("\x8e\x52\x93\x63\x20\xbe\x00\xed\x40", 9);
    s.subjectWeightKg = 61.25f;
    s.trialNumber = 2;
    s.instantCapacity = 10;
    return s;
}

void ExpectSame(const ResultSet& a, const ResultSet& b) {
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.subjectNumber, b.subjectNumber);
    EXPECT_EQ(a.subjectName, b.subjectName);
    EXPECT_EQ(a.subjectWeightKg, b.subjectWeightKg);
    EXPECT_EQ(a.trialNumber, b.trialNumber);
    EXPECT_EQ(a.instantCapacity, b.instantCapacity);
    EXPECT_EQ(a.instants, b.instants);
}

class Journal : public ::testing::Test {
protected:
    std::string Folder() const { return dir.Path() + "/"; }
    std::string Bytes() const { return test::ReadBytes(dir.Join(SeriesJournal::kFileName)); }
    SeriesJournal::Contents Reopen() {
        journal.Close();
        SeriesJournal again;
        int error = 0;
        EXPECT_EQ(again.Open(Folder(), error), SeriesJournal::OpenResult::kOpened) << error;
        return again.Found();
    }
    void Open() {
        int error = 0;
        ASSERT_EQ(journal.Open(Folder(), error), SeriesJournal::OpenResult::kOpened) << error;
    }

    test::TempDir dir;
    SeriesJournal journal;
};

// Jumps, a pending take-off, an unweighting, a redo and more jumps read back
// exactly as the series stood at the last change.
TEST_F(Journal, ReadsBackTheSeriesAsItStoodLast) {
    Open();
    EXPECT_FALSE(journal.Found().NeedsRecovery());
    ResultSet s = Subject();
    ASSERT_TRUE(journal.Record(s));
    for (uint32_t v : {4294900000u, 1000000u, 2000000u}) {  // a wrapped jump, a take-off
        s.AppendInstant(v);
        ASSERT_TRUE(journal.Record(s));
    }
    s.RemoveLastInstant();  // unweighting
    ASSERT_TRUE(journal.Record(s));
    s.instants.resize(0);  // redo of the only jump
    s.instants = {3000000, 3400000, 5000000, 5300000};  // two new jumps in one step
    ASSERT_TRUE(journal.Record(s));
    ASSERT_TRUE(journal.WaitDurable());
    const SeriesJournal::Contents c = Reopen();
    ExpectSame(c.series, s);
    EXPECT_FALSE(c.filed);
    EXPECT_TRUE(c.NeedsRecovery());
}

// Each jump costs one appended line, not the whole series again.
TEST_F(Journal, AJumpAppendsOneLine) {
    Open();
    ResultSet s = Subject();
    ASSERT_TRUE(journal.Record(s));
    for (uint32_t k = 0; k < 1000; ++k) {
        s.AppendInstant(k * 1000000u);
        s.AppendInstant(k * 1000000u + 400000u);
        const size_t before = Bytes().size();
        ASSERT_TRUE(journal.Record(s));
        ASSERT_LE(Bytes().size() - before, 2 * SeriesJournal::Line("T 4294967295").size());
    }
}

// A saved or loaded series needs no recovery until it changes again; a new
// series starts the file afresh; a series without a complete jump needs none.
TEST_F(Journal, OnlyAnUnsavedJumpNeedsRecovery) {
    Open();
    ResultSet s = Subject();
    s.instants = {1000000};
    ASSERT_TRUE(journal.Record(s));
    EXPECT_FALSE(Reopen().NeedsRecovery());  // a take-off alone
    Open();
    s.AppendInstant(1500000);
    ASSERT_TRUE(journal.Record(s));
    ASSERT_TRUE(journal.MarkFiled());
    EXPECT_FALSE(Reopen().NeedsRecovery());
    Open();
    s.AppendInstant(2000000);
    s.AppendInstant(2600000);
    ASSERT_TRUE(journal.Record(s));
    EXPECT_TRUE(Reopen().NeedsRecovery());
    Open();
    const size_t before = Bytes().size();
    ResultSet fresh = Subject();
    fresh.startTime = {};
    ASSERT_TRUE(journal.Record(fresh));
    EXPECT_LT(Bytes().size(), before);
    EXPECT_FALSE(Reopen().NeedsRecovery());
}

// A power cut in the middle of the last line: whatever prefix of it reached
// the disk, every earlier jump is recovered, and the station goes on
// appending after the last whole line.
TEST_F(Journal, ATornLastRecordIsIgnoredAtEveryByteOffset) {
    Open();
    ResultSet s = Subject();
    s.instants = {1000000, 1400000, 2000000, 2500000};
    ASSERT_TRUE(journal.Record(s));
    journal.Close();
    const std::string whole = Bytes();
    const std::string last = SeriesJournal::Line("T 3000000") + SeriesJournal::Line("T 3700000");
    for (size_t cut = 0; cut < last.size(); ++cut) {
        const std::string bytes = whole + last.substr(0, cut);
        SeriesJournal::Contents c = SeriesJournal::Parse(bytes);
        const bool takeOffWhole = cut >= SeriesJournal::Line("T 3000000").size();
        std::vector<uint32_t> expected = s.instants;
        if (takeOffWhole) expected.push_back(3000000);
        EXPECT_EQ(c.series.instants, expected) << cut;
        EXPECT_EQ(c.series.GetJumpCount(), 2u) << cut;
    }
    // And on disk: the torn tail is cut off before the next line goes on.
    dir.Write(SeriesJournal::kFileName, whole + last.substr(0, 5));
    Open();
    EXPECT_EQ(journal.Found().series.instants, s.instants);
    s.AppendInstant(9000000);
    ASSERT_TRUE(journal.Record(s));
    EXPECT_EQ(Reopen().series.instants, s.instants);
}

// Damage in the middle (a flipped byte, garbage, a record out of place) ends
// what is trusted there: nothing after it is made up from it.
TEST_F(Journal, DamageEndsWhatIsTrusted) {
    const std::string begin = SeriesJournal::Line("B 26 12 16 17 45 3 1 1111752704 1 10 -");
    const std::string t1 = SeriesJournal::Line("T 1000000");
    const std::string t2 = SeriesJournal::Line("T 1500000");
    std::string flipped = t2;
    flipped[2] = '7';
    struct Case {
        const char* what;
        std::string bytes;
        size_t instants;
    } cases[] = {
        {"whole", begin + t1 + t2, 2},
        {"flipped digit", begin + t1 + flipped + t2, 1},
        {"zeros", begin + t1 + std::string(16, '\0') + "\n" + t2, 1},
        {"no begin", t1 + begin + t2, 0},
        {"cut beyond the series", begin + t1 + SeriesJournal::Line("R 5") + t2, 1},
        {"unknown record", begin + SeriesJournal::Line("X 1") + t1, 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeriesJournal::Parse(c.bytes).series.instants.size(), c.instants) << c.what;
    }
}

// Two stations never write one journal: the second is told it is held.
TEST_F(Journal, OneStationAtATimeOwnsTheJournal) {
    Open();
    SeriesJournal second;
    int error = 0;
    EXPECT_EQ(second.Open(Folder(), error), SeriesJournal::OpenResult::kHeld);
    EXPECT_FALSE(second.Record(Subject()));
    journal.Close();
    EXPECT_EQ(second.Open(Folder(), error), SeriesJournal::OpenResult::kOpened);
}

TEST_F(Journal, AReadOnlyFolderIsReportedNotIgnored) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    int error = 0;
    EXPECT_EQ(journal.Open(Folder(), error), SeriesJournal::OpenResult::kFailed);
    EXPECT_EQ(error, EACCES);
    ::chmod(dir.Path().c_str(), 0755);
}

// The series given up at a start goes into "recovered", named after its
// start, never over a file that is there, and loads back exactly.
TEST_F(Journal, ARecoveredSeriesNeverReplacesAFile) {
    ResultSet s = Subject();
    s.subjectName = test::Cp932Text("山田 太郎");
    s.instants = {1000000, 1400000};
    std::string first, second;
    int32_t code = 0;
    ASSERT_TRUE(RecoveredSeries::Write(Folder(), s, first, code)) << code;
    ASSERT_TRUE(RecoveredSeries::Write(Folder(), s, second, code)) << code;
    EXPECT_EQ(first, Folder() + "recovered/20261216-174503.csv");
    EXPECT_EQ(second, Folder() + "recovered/20261216-174503-2.csv");
    ResultSet loaded;
    ASSERT_TRUE(CBrumoResultIo::Load(second, loaded, code)) << code;
    EXPECT_EQ(loaded.instants, s.instants);
    EXPECT_EQ(loaded.subjectName, s.subjectName);
}

}  // namespace
}  // namespace brumo
