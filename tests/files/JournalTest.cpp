// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SeriesJournal.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "core/JumpType.h"
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/CBrumoResultIo.h"
#include "files/RecoveredSeries.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using L = JournalFormat;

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

const SeriesTerms kTerms{5, 200};

void ExpectSame(const ResultSet& a, const ResultSet& b) {
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.subjectNumber, b.subjectNumber);
    EXPECT_EQ(a.subjectName, b.subjectName);
    EXPECT_EQ(a.subjectWeightKg, b.subjectWeightKg);
    EXPECT_EQ(a.trialNumber, b.trialNumber);
    EXPECT_EQ(a.instantCapacity, b.instantCapacity);
    EXPECT_EQ(a.instants, b.instants);
}

// A journal's lines from payloads, for hand-made files.
std::string Lines(std::initializer_list<std::string> payloads) {
    std::string bytes;
    for (const std::string& p : payloads) bytes += L::Line(p);
    return bytes;
}

// A stand-in for fdatasync that fails while `failing` is set.
std::atomic<bool> failing{false};
int FlakySync(int fd) {
    if (failing.load()) {
        errno = EIO;
        return -1;
    }
    return ::fdatasync(fd);
}

class Journal : public ::testing::Test {
protected:
    std::string Folder() const { return dir.Path() + "/"; }
    std::string Path() const { return dir.Join(SeriesJournal::kFileName); }
    std::string Bytes() const { return test::ReadBytes(Path()); }
    JournalContents Reopen() {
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
// exactly as the series stood at the last change, with the terms it was
// begun with.
TEST_F(Journal, ReadsBackTheSeriesAsItStoodLast) {
    Open();
    EXPECT_FALSE(journal.Found().NeedsRecovery());
    ResultSet s = Subject();
    s.personName = "José Müller";  // the whole name beside the file's form
    s.rebound = true;
    s.breaks = {1};  // the operator armed the first jump
    ASSERT_TRUE(journal.Record(s, kTerms));
    for (uint32_t v : {4294900000u, 1000000u, 2000000u}) {  // a wrapped jump, a take-off
        s.AppendInstant(v);
        ASSERT_TRUE(journal.Record(s, kTerms));
    }
    s.RemoveLastInstant();  // unweighting
    ASSERT_TRUE(journal.Record(s, kTerms));
    s.instants = {3000000, 3400000, 5000000, 5300000};  // a redo, two new jumps in one step
    s.breaks = {1, 2};  // the redo was a break
    ASSERT_TRUE(journal.Record(s, kTerms));
    ASSERT_TRUE(journal.WaitDurable());
    const JournalContents c = Reopen();
    ExpectSame(c.series, s);
    EXPECT_EQ(c.series.personName, "José Müller");
    EXPECT_TRUE(c.series.rebound);
    EXPECT_EQ(c.series.breaks, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(c.terms.jumpsPerSet, 5u);
    EXPECT_EQ(c.terms.unweightCancelMs, 200u);
    EXPECT_FALSE(c.filed);
    EXPECT_TRUE(c.NeedsRecovery());
}

// Each jump costs one appended line, not the whole series again.
TEST_F(Journal, AJumpAppendsOneLine) {
    Open();
    ResultSet s = Subject();
    ASSERT_TRUE(journal.Record(s, kTerms));
    for (uint32_t k = 0; k < 1000; ++k) {
        s.AppendInstant(k * 1000000u);
        s.AppendInstant(k * 1000000u + 400000u);
        const size_t before = Bytes().size();
        ASSERT_TRUE(journal.Record(s, kTerms));
        ASSERT_LE(Bytes().size() - before, 2 * L::Line(L::Instant(99999, 4294967295u)).size());
    }
}

// A saved or loaded series needs no recovery until it changes again; a new
// series replaces the file; a series without a complete jump needs none.
TEST_F(Journal, OnlyAnUnsavedJumpNeedsRecovery) {
    Open();
    ResultSet s = Subject();
    s.instants = {1000000};
    ASSERT_TRUE(journal.Record(s, kTerms));
    EXPECT_FALSE(Reopen().NeedsRecovery());  // a take-off alone
    Open();
    s.AppendInstant(1500000);
    ASSERT_TRUE(journal.Record(s, kTerms));
    ASSERT_TRUE(journal.MarkFiled());
    EXPECT_FALSE(Reopen().NeedsRecovery());
    Open();
    s.AppendInstant(2000000);
    s.AppendInstant(2600000);
    ASSERT_TRUE(journal.Record(s, kTerms));
    EXPECT_TRUE(Reopen().NeedsRecovery());
    Open();
    const size_t before = Bytes().size();
    ResultSet fresh = Subject();
    fresh.startTime = {};
    ASSERT_TRUE(journal.Record(fresh, kTerms));
    EXPECT_LT(Bytes().size(), before);
    EXPECT_FALSE(Reopen().NeedsRecovery());
}

// A power cut in the middle of the last line: whatever prefix of it reached
// the disk, every earlier jump is recovered; opening it changes nothing, and
// the station's next record writes a whole new copy.
TEST_F(Journal, ATornLastRecordIsIgnoredAtEveryByteOffset) {
    Open();
    ResultSet s = Subject();
    s.instants = {1000000, 1400000, 2000000, 2500000};
    ASSERT_TRUE(journal.Record(s, kTerms));
    journal.Close();
    const std::string whole = Bytes();
    const std::string takeOff = L::Line(L::Instant(4, 3000000));
    const std::string last = takeOff + L::Line(L::Instant(5, 3700000));
    for (size_t cut = 0; cut < last.size(); ++cut) {
        const JournalContents c = SeriesJournal::Parse(whole + last.substr(0, cut));
        std::vector<uint32_t> expected = s.instants;
        if (cut >= takeOff.size()) expected.push_back(3000000);
        EXPECT_EQ(c.series.instants, expected) << cut;
        EXPECT_FALSE(c.Damaged()) << cut;
    }
    const std::string torn = whole + last.substr(0, 5);
    dir.Write(SeriesJournal::kFileName, torn);
    Open();
    EXPECT_EQ(journal.Found().series.instants, s.instants);
    EXPECT_EQ(Bytes(), torn);
    s.AppendInstant(9000000);
    ASSERT_TRUE(journal.Record(s, kTerms));
    EXPECT_EQ(Reopen().series.instants, s.instants);
}

// Damage in the middle (a flipped byte, garbage, a record out of place) costs
// only the damaged lines: the records after them are checksummed on their
// own and used where they still pair into jumps; the first damaged line is
// named.
TEST_F(Journal, DamageCostsOnlyTheDamagedLines) {
    const std::string start = L::Line(L::Start(Subject(), kTerms));
    auto t = [](size_t i, uint32_t v) { return L::Line(L::Instant(i, v)); };
    std::string flipped = t(1, 1500000);
    flipped[4] = '7';
    const std::string jumps = t(0, 1000000) + t(1, 1500000) + t(2, 2000000) + t(3, 2600000) +
                              t(4, 3000000) + t(5, 3500000);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> instants;
        size_t firstDamaged;
        size_t unpaired;
    } cases[] = {
        {"whole", start + jumps, {1000000, 1500000, 2000000, 2600000, 3000000, 3500000}, 0, 0},
        {"a landing flipped",
         start + t(0, 1000000) + flipped + t(2, 2000000) + t(3, 2600000),
         {2000000, 2600000},
         3,
         1},
        {"zeros between",
         start + t(0, 1000000) + t(1, 1500000) + std::string(16, '\0') + "\n" + t(2, 2000000) +
             t(3, 2600000),
         {1000000, 1500000, 2000000, 2600000},
         4,
         0},
        {"old and new lines",
         L::Line("B 26 12 16 17 45 3 1 1111752704 1 10 -") + L::Line("T 1000000") +
             L::Line("T 1500000"),
         {1000000, 1500000},
         0,
         0},
        {"instants before the start", t(0, 1) + start + t(0, 1000000) + t(1, 1500000),
         {1000000, 1500000}, 1, 0},
        {"cut beyond the series", start + t(0, 1000000) + L::Line("R 5") + t(1, 1500000),
         {1000000, 1500000}, 3, 0},
        {"unknown record", start + L::Line("Z 1") + t(0, 1000000) + t(1, 1200000),
         {1000000, 1200000}, 2, 0},
        {"breaks out of order", start + t(0, 1000000) + t(1, 1200000) + L::Line("X 3,2"),
         {1000000, 1200000}, 4, 0},
        {"empty", "", {}, 0, 0},
    };
    for (const Case& c : cases) {
        const JournalContents read = SeriesJournal::Parse(c.bytes);
        EXPECT_EQ(read.series.instants, c.instants) << c.what;
        EXPECT_EQ(read.firstDamagedLine, c.firstDamaged) << c.what;
        EXPECT_EQ(read.unpairedInstants, c.unpaired) << c.what;
    }
}

// Opening a damaged journal changes none of its bytes (the old station cut
// it back to the damage, erasing the jumps after it).
TEST_F(Journal, ReadingNeverChangesTheFile) {
    const std::string bytes = Lines({L::Start(Subject(), kTerms), L::Instant(0, 1000000),
                                     L::Instant(1, 1500000)}) +
                              "garbage\n" +
                              Lines({L::Instant(2, 2000000), L::Instant(3, 2500000)}) + "T 4 30";
    dir.Write(SeriesJournal::kFileName, bytes);
    for (auto access : {SeriesJournal::Access::kWrite, SeriesJournal::Access::kRead}) {
        int error = 0;
        ASSERT_EQ(journal.Open(Folder(), error, access), SeriesJournal::OpenResult::kOpened);
        EXPECT_EQ(journal.Found().series.GetJumpCount(), 2u);
        EXPECT_EQ(journal.Found().firstDamagedLine, 4u);
        EXPECT_EQ(journal.DamagedBytes(), bytes);
        journal.Close();
        EXPECT_EQ(Bytes(), bytes);
    }
}

// What is not the user's own regular file is refused before a byte is read
// or written: links (to a file of the user's, dangling, to a device), a
// FIFO, a file too large to be a journal, another account's file.
TEST_F(Journal, RefusesWhatIsNotItsOwnFile) {
    dir.Write("precious.txt", "the user's own words\n");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* untouched;  // a file that must keep its bytes, or nullptr
    } cases[] = {
        {"link to a file", [&] { dir.Link(SeriesJournal::kFileName, dir.Join("precious.txt")); },
         "precious.txt"},
        {"dangling link", [&] { dir.Link(SeriesJournal::kFileName, dir.Join("nowhere")); },
         nullptr},
        {"link to a device", [&] { dir.Link(SeriesJournal::kFileName, "/dev/zero"); }, nullptr},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0); }, nullptr},
        {"too large",
         [&] {
             const int fd = ::open(Path().c_str(), O_WRONLY | O_CREAT, 0600);
             ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(SeriesJournal::kMaxBytes) + 1), 0);
             ::close(fd);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        ::unlink(Path().c_str());
        c.make();
        for (auto access : {SeriesJournal::Access::kWrite, SeriesJournal::Access::kRead}) {
            int error = 0;
            EXPECT_EQ(journal.Open(Folder(), error, access), SeriesJournal::OpenResult::kRefused)
                << c.what;
            EXPECT_FALSE(journal.Record(Subject(), kTerms)) << c.what;
            EXPECT_NE(journal.OpenText(SeriesJournal::OpenResult::kRefused, error, true)
                          .find(Path()),
                      std::string::npos)
                << c.what;
        }
        EXPECT_EQ(test::ReadBytes(dir.Join("precious.txt")), "the user's own words\n") << c.what;
        EXPECT_NE(::access(dir.Join("nowhere").c_str(), F_OK), 0) << c.what;
    }
    if (geteuid() == 0) {
        ::unlink(Path().c_str());
        dir.Write(SeriesJournal::kFileName, Lines({L::Start(Subject(), kTerms)}));
        ASSERT_EQ(::chown(Path().c_str(), 65534, 65534), 0);
        int error = 0;
        EXPECT_EQ(journal.Open(Folder(), error), SeriesJournal::OpenResult::kRefused);
    }
}

// Two stations never write one journal: the second is told it is held.
TEST_F(Journal, OneStationAtATimeOwnsTheJournal) {
    Open();
    SeriesJournal second;
    int error = 0;
    EXPECT_EQ(second.Open(Folder(), error), SeriesJournal::OpenResult::kHeld);
    EXPECT_FALSE(second.Record(Subject(), kTerms));
    // The refusal names the process holding it, so a coach knows what to close.
    EXPECT_NE(second.OpenText(SeriesJournal::OpenResult::kHeld, 0, false)
                  .find("; pid " + std::to_string(::getpid()) + ", "),
              std::string::npos)
        << second.OpenText(SeriesJournal::OpenResult::kHeld, 0, false);
    // A new series renames a new copy over the file: still held.
    ResultSet s = Subject();
    s.trialNumber = 3;
    ASSERT_TRUE(journal.Record(s, kTerms));
    EXPECT_EQ(second.Open(Folder(), error), SeriesJournal::OpenResult::kHeld);
    journal.Close();
    EXPECT_EQ(second.Open(Folder(), error), SeriesJournal::OpenResult::kOpened);
}

// A journal deleted under the station is noticed at the next record and
// written again, whole, at its place (the lock taken again); one that
// another station holds now is said, not written over.
TEST_F(Journal, ADeletedJournalIsWrittenAnewAtItsPlace) {
    Open();
    ResultSet s = Subject();
    s.instants = {1000000, 1500000};
    ASSERT_TRUE(journal.Record(s, kTerms));
    ASSERT_EQ(::unlink(Path().c_str()), 0);
    s.instants.insert(s.instants.end(), {2000000, 2500000});
    ASSERT_TRUE(journal.Record(s, kTerms));
    EXPECT_NE(journal.TakeNotice().find(Path()), std::string::npos);
    EXPECT_EQ(SeriesJournal::Parse(Bytes()).series.instants, s.instants);
    SeriesJournal second;
    int error = 0;
    EXPECT_EQ(second.Open(Folder(), error), SeriesJournal::OpenResult::kHeld);

    ASSERT_EQ(::unlink(Path().c_str()), 0);
    ASSERT_EQ(second.Open(Folder(), error), SeriesJournal::OpenResult::kOpened);
    s.instants.insert(s.instants.end(), {3000000, 3500000});
    EXPECT_FALSE(journal.Record(s, kTerms));
    EXPECT_NE(journal.FailureText().find("計測中"), std::string::npos);
    EXPECT_EQ(journal.UnsafeJumps(), 1u);
    EXPECT_EQ(SeriesJournal::Parse(Bytes()).series.GetJumpCount(), 0u);  // theirs, untouched
}

// A sync that fails is said at the next record, the jumps since the last
// good sync counted as not safe, until a sync succeeds again; the series is
// then written whole as a new copy.
TEST_F(Journal, AFailedSyncIsSaidUntilOneSucceeds) {
    SeriesJournal flaky(&FlakySync);
    int error = 0;
    ASSERT_EQ(flaky.Open(Folder(), error), SeriesJournal::OpenResult::kOpened);
    ResultSet s = Subject();
    s.instants = {1000000, 1500000};
    ASSERT_TRUE(flaky.Record(s, kTerms));
    ASSERT_TRUE(flaky.WaitDurable());
    failing = true;
    s.instants.insert(s.instants.end(), {2000000, 2500000});
    ASSERT_TRUE(flaky.Record(s, kTerms));  // the sync fails behind it
    EXPECT_FALSE(flaky.WaitDurable());
    s.instants.insert(s.instants.end(), {3000000, 3500000});
    EXPECT_FALSE(flaky.Record(s, kTerms));
    EXPECT_EQ(flaky.UnsafeJumps(), 2u);
    EXPECT_NE(flaky.FailureText().find("[5]"), std::string::npos);
    failing = false;
    s.instants.insert(s.instants.end(), {4000000, 4500000});
    EXPECT_TRUE(flaky.Record(s, kTerms));
    EXPECT_EQ(flaky.UnsafeJumps(), 0u);
    EXPECT_EQ(SeriesJournal::Parse(Bytes()).series.instants, s.instants);
}

// On a file system another process keeps filling, the journal never loses
// what it held: records fail and are said, the jumps on disk stay, and the
// whole series is there once space is back.
TEST_F(Journal, AFullDiskNeverShortensTheGoodCopy) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    test::TempDir mountPoint;
    ASSERT_EQ(::mount("tmpfs", mountPoint.Path().c_str(), "tmpfs", 0, "size=64k"), 0)
        << std::strerror(errno);
    const std::string folder = mountPoint.Path() + "/";
    {
        SeriesJournal small;
        int error = 0;
        ASSERT_EQ(small.Open(folder, error), SeriesJournal::OpenResult::kOpened);
        ResultSet s = Subject();
        ASSERT_TRUE(small.Record(s, kTerms));
        for (uint32_t k = 0; k < 28; ++k) {
            s.AppendInstant(k * 1000000u);
            s.AppendInstant(k * 1000000u + 400000u);
            ASSERT_TRUE(small.Record(s, kTerms));
        }
        // Another process takes every byte that is left.
        const std::string filler = folder + "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
        bool failed = false;
        for (uint32_t k = 28; k < 200; ++k) {
            s.AppendInstant(k * 1000000u);
            s.AppendInstant(k * 1000000u + 400000u);
            failed |= !small.Record(s, kTerms);
        }
        EXPECT_TRUE(failed);
        EXPECT_GT(small.UnsafeJumps(), 0u);
        EXPECT_GE(SeriesJournal::Parse(test::ReadBytes(folder + SeriesJournal::kFileName))
                      .series.GetJumpCount(),
                  28u);
        ASSERT_EQ(::unlink(filler.c_str()), 0);
        s.AppendInstant(900000000u);
        s.AppendInstant(900400000u);
        EXPECT_TRUE(small.Record(s, kTerms));
        EXPECT_EQ(small.UnsafeJumps(), 0u);
        EXPECT_EQ(SeriesJournal::Parse(test::ReadBytes(folder + SeriesJournal::kFileName))
                      .series.instants,
                  s.instants);
    }
    ASSERT_EQ(::umount(mountPoint.Path().c_str()), 0);
}

// A series saved elsewhere while the journal's disk is full: the journal
// holds only the jumps before the disk filled and cannot take the mark that
// the series is saved. It must not offer those jumps at the next start as
// an unsaved series (they would be filed as a shorter trial of the same
// series); the series is in its file.
TEST_F(Journal, ASavedSeriesIsNeverOfferedFromAJournalThatMissedItsEnd) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    test::TempDir mountPoint;
    ASSERT_EQ(::mount("tmpfs", mountPoint.Path().c_str(), "tmpfs", 0, "size=64k"), 0)
        << std::strerror(errno);
    const std::string folder = mountPoint.Path() + "/";
    const std::string filler = folder + "filler";
    {
        SeriesJournal small;
        int error = 0;
        ASSERT_EQ(small.Open(folder, error), SeriesJournal::OpenResult::kOpened);
        ResultSet s = Subject();
        for (uint32_t k = 0; k < 150; ++k) {
            if (k == 20) {
                // Another process takes every byte that is left.
                const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
                const std::string block(4096, 'x');
                while (::write(fd, block.data(), block.size()) > 0) {
                }
                ::close(fd);
            }
            s.AppendInstant(k * 1000000u);
            s.AppendInstant(k * 1000000u + 400000u);
            small.Record(s, kTerms);
        }
        ASSERT_GT(small.UnsafeJumps(), 0u);
        // The series went to a file on another disk; now the mark.
        EXPECT_TRUE(small.MarkFiled());
        EXPECT_EQ(small.UnsafeJumps(), 0u);
    }
    ASSERT_EQ(::unlink(filler.c_str()), 0);
    SeriesJournal next;
    int error = 0;
    EXPECT_EQ(next.Open(folder, error), SeriesJournal::OpenResult::kOpened);
    EXPECT_FALSE(next.Found().NeedsRecovery()) << next.Found().series.GetJumpCount();
    next.Close();
    ASSERT_EQ(::umount(mountPoint.Path().c_str()), 0);
}

// A journal the account cannot write is still read (and its series can be
// recovered); nothing is made where there is none.
TEST_F(Journal, AJournalThatCannotBeWrittenIsStillRead) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    dir.Write(SeriesJournal::kFileName, Lines({L::Start(Subject(), kTerms),
                                               L::Instant(0, 1000000), L::Instant(1, 1500000)}));
    ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
    int error = 0;
    EXPECT_EQ(journal.Open(Folder(), error), SeriesJournal::OpenResult::kReadOnly);
    EXPECT_TRUE(journal.Found().NeedsRecovery());
    EXPECT_FALSE(journal.Record(Subject(), kTerms));
    EXPECT_EQ(journal.UnsafeJumps(), 1u);
    journal.Close();
    ::unlink(Path().c_str());
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    EXPECT_EQ(journal.Open(Folder(), error), SeriesJournal::OpenResult::kFailed);
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(journal.Open(Folder(), error, SeriesJournal::Access::kRead),
              SeriesJournal::OpenResult::kOpened);
    EXPECT_FALSE(journal.IsOpen());
    ::chmod(dir.Path().c_str(), 0755);
}

// Captures written down while a box was open are applied by recovery as the
// station applies them (take-off, unweighting, landing), and not a second
// time once the station applied them itself.
TEST_F(Journal, HeldCapturesAreAppliedOnce) {
    Open();
    ResultSet s = Subject();
    s.instants = {1000000, 1500000};
    ASSERT_TRUE(journal.Record(s, kTerms));
    for (auto [user, time] : std::vector<std::pair<uint8_t, uint32_t>>{
             {2, 2000000}, {1, 2100000}, {2, 3000000}, {1, 3600000}}) {
        ASSERT_TRUE(journal.RecordCapture(user, time));
    }
    const std::vector<uint32_t> applied = {1000000, 1500000, 3000000, 3600000};
    EXPECT_EQ(SeriesJournal::Parse(Bytes()).series.instants, applied);
    journal.CapturesApplied();
    s.instants = applied;
    ASSERT_TRUE(journal.Record(s, kTerms));
    EXPECT_EQ(Reopen().series.instants, applied);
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

// A journal written by this version (kept in the test data, also the
// fuzzer's seed) reads back the same in every later one.
// A series measured in a testing session keeps it through a crash; a
// journal without the field (an older station's) reads as no session.
TEST_F(Journal, TheTestingSessionComesBackWithTheSeries) {
    const SeriesTerms inSession{3, 200, "6f1c2d3e-aaaa-4bbb-8ccc-0123456789ab"};
    for (const SeriesTerms& terms : {inSession, kTerms}) {
        const JournalContents c = SeriesJournal::Parse(
            L::Line(L::Start(Subject(), terms)) + L::Line(L::Instant(0, 1000000)) + L::Line(L::Instant(1, 1450000)));
        EXPECT_EQ(c.terms.session, terms.session);
        EXPECT_EQ(c.terms.jumpsPerSet, terms.jumpsPerSet);
        EXPECT_EQ(c.series.GetJumpCount(), 1u);
        EXPECT_FALSE(c.Damaged());
    }
}

// A series' jump type and its terms come back from the journal; a type
// code this version does not know is a damaged line, not a guess.
TEST_F(Journal, TheJumpTypeComesBackWithTheSeries) {
    const struct {
        JumpType type;
        uint32_t drop, seconds;
    } cases[] = {{JumpType::kCmj, 0, 0}, {JumpType::kSj, 0, 0}, {JumpType::kDj, 30, 0}, {JumpType::kRjTime, 0, 60}};
    for (const auto& c : cases) {
        ResultSet s = Subject();
        s.type = c.type;
        s.rebound = JumpTypes::Rebound(c.type);
        s.dropCm = c.drop;
        s.testSeconds = c.seconds;
        std::string drops;
        if (c.type == JumpType::kDj) drops = L::Line(L::Drops({800000, 2000000}));  // the second on the mat now
        const JournalContents back = SeriesJournal::Parse(L::Line(L::Start(s, kTerms)) + L::Line(L::Instant(0, 1000000)) +
                                                          L::Line(L::Instant(1, 1450000)) + drops);
        if (c.type == JumpType::kDj) {
            EXPECT_EQ(back.series.drops, (std::vector<uint32_t>{800000, 2000000}));
        }
        EXPECT_EQ(JumpTypes::Of(back.series), c.type);
        EXPECT_EQ(back.series.dropCm, c.drop);
        EXPECT_EQ(back.series.testSeconds, c.seconds);
        EXPECT_FALSE(back.Damaged());
    }
    std::string start = L::Start(Subject(), kTerms) + " type=pogo";
    EXPECT_TRUE(SeriesJournal::Parse(L::Line(start)).Damaged());
}

// Held captures of a drop jump are applied as the station applies them: a
// take-off the device dates before its landing from the box gives that
// landing up, and the next landing is the one from the box.
TEST_F(Journal, HeldDropJumpCapturesGiveUpAnImpossibleContact) {
    ResultSet s = Subject();
    s.type = JumpType::kDj;
    s.dropCm = 40;
    std::string held;
    for (auto [user, time] : std::vector<std::pair<uint8_t, uint32_t>>{
             {1, 1000000}, {2, 900000}, {1, 1300000}, {2, 1500000}, {1, 2000000}}) {
        held += L::Line(L::Capture(user, time));
    }
    const JournalContents back = SeriesJournal::Parse(L::Line(L::Start(s, kTerms)) + held);
    EXPECT_EQ(back.series.drops, (std::vector<uint32_t>{1300000}));
    EXPECT_EQ(back.series.instants, (std::vector<uint32_t>{1500000, 2000000}));
}

TEST_F(Journal, AJournalOfThisVersionReadsBack) {
    const JournalContents c = SeriesJournal::Parse(test::Golden("series_two_jumps.journal"));
    EXPECT_EQ(c.series.instants, (std::vector<uint32_t>{1000000, 1450000, 3000000, 3500000}));
    EXPECT_EQ(c.series.subjectName, std::string("\x8e\x52\x93\x7c"));
    EXPECT_EQ(c.terms.jumpsPerSet, 5u);
    EXPECT_TRUE(c.filed);
    EXPECT_FALSE(c.Damaged());
}

}  // namespace
}  // namespace brumo
