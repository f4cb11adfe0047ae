// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CTextFileQv.h"
#include "platform/ProcessStart.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "tests/files/FileTestSupport.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

// Drives CTextFileQv through real files in a temporary folder and checks the returned bool, the
// error code and the bytes on disk. The reading tests start from the version line and go on to
// data lines, with blank lines and lines starting with '!' passed over. The writing tests follow
// Open, Write and Commit, since a target changes at Commit and an abandoned or failed write leaves
// it as it was. The later tests cover what surrounds the bytes: permissions, links, umask, long
// names and sharing between open objects. The fixture's error member is overwritten from call to
// call, so each code is checked straight after the call that set it.
class TextFile : public ::testing::Test {
protected:
    std::string Path(const std::string& name = "f.txt") const { return dir.Join(name); }
    test::TempDir dir;
    int32_t error = 0;
};

TEST_F(TextFile, VersionLines) {
    struct Case {
        const char* content;
        int32_t error;
        uint32_t major, minor, revision;
    };
    // Two kinds of refusal: -1010 for a line of the wrong form, -1001 for a well-formed line whose
    // numbers are out of range. The version must be the very first bytes, so a comment, a blank
    // line or a byte order mark ahead of it is a wrong form. After a failure the members hold 1,
    // 0, 1, not the numbers of the refused line: "#V0.00.01" does not leave a major of 0.
    const Case cases[] = {
        {"#V1.00.01\r\n", 0, 1, 0, 1},
        {"#V12.34.56\n", 0, 12, 34, 56},
        {"#V2.3.4\r\n", -1010, 1, 0, 1},     // 7 bytes
        {"#V1.000001\r\n", -1010, 1, 0, 1},  // one '.'
        {"#V0.00.01\r\n", -1001, 1, 0, 1},
        {"#V1.00.00\r\n", -1001, 1, 0, 1},
        {"!comment\r\n#V1.00.01\r\n", -1010, 1, 0, 1},
        {"\r\n#V1.00.01\r\n", -1010, 1, 0, 1},
        {"\xef\xbb\xbf#V1.00.01\r\n", -1010, 1, 0, 1},
        {"", -1010, 1, 0, 1},
    };
    for (const Case& c : cases) {
        test::TempDir d;
        d.Write("v.txt", c.content);
        // A new object for each case, as the version members outlive a read: the 12.34.56 of one
        // case would otherwise still be there when the next one expects 1, 0, 1.
        CTextFileQv f;
        int32_t err = 0;
        ASSERT_TRUE(f.Open(d.Join("v.txt"), CTextFileQv::kModeRead, err));
        EXPECT_EQ(f.ReadVersion(err), c.error == 0) << c.content;
        EXPECT_EQ(err, c.error) << c.content;
        EXPECT_EQ(f.versionMajor, c.major) << c.content;
        EXPECT_EQ(f.versionMinor, c.minor) << c.content;
        EXPECT_EQ(f.versionRevision, c.revision) << c.content;
    }
}

// Alternates blank and '!' lines, starting with a blank one: 3 gives blank, "!c", blank. Both
// kinds count towards the limit, so the mixture shows that neither resets the count.
std::string Comments(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i % 2 ? "!c\r\n" : "\r\n";
    return s;
}

TEST_F(TextFile, CommentLimit) {
    struct Case {
        int comments;
        int32_t limit;
        bool reads;
    };
    // The limit is the number of skipped lines still accepted: 50 pass at a limit of 50, the 51st
    // fails. A limit of -1 lifts it, so 200 pass, but the end of the file still ends the read with
    // -1012.
    const Case cases[] = {{0, 50, true}, {50, 50, true}, {51, 50, false}, {3, 2, false},
                          {200, -1, true}, {-1, -1, false}, {-1, 50, false}};
    for (const Case& c : cases) {
        // −1 comments: the file ends after a few, with no data line at all.
        dir.Write("c.txt", "#V1.00.01\r\n" + (c.comments < 0 ? Comments(3) : Comments(c.comments) +
                                                                              "data\r\n"));
        CTextFileQv f;
        f.commentLineLimit = c.limit;
        ASSERT_TRUE(f.Open(Path("c.txt"), CTextFileQv::kModeRead, error));
        // Takes the version line out of the way; it is neither blank nor a comment, so the first
        // Read would otherwise return it instead of "data".
        ASSERT_TRUE(f.ReadVersion(error));
        std::string line;
        int32_t err = 0;
        EXPECT_EQ(f.Read(line, err), c.reads) << c.comments;
        if (c.reads) {
            EXPECT_EQ(line, "data");
        } else {
            EXPECT_EQ(err, -1012);
        }
    }
}

TEST_F(TextFile, ReadsLinesAndReportsTheEndAsTheCommentLimit) {
    // LF and CRLF endings are mixed on purpose. A '!' after a space does not make a comment, a CR
    // inside a line is data, and the last line counts although no line ending follows it.
    dir.Write("r.txt", "#V1.00.01\n !not a comment\r\nmid\rdle\n\n!x\nlast");
    CTextFileQv f;
    ASSERT_TRUE(f.Open(Path("r.txt"), CTextFileQv::kModeRead, error));
    std::string line;
    ASSERT_TRUE(f.Read(line, error));
    EXPECT_EQ(line, "#V1.00.01");  // Read does not treat the version line specially
    ASSERT_TRUE(f.Read(line, error));
    EXPECT_EQ(line, " !not a comment");
    ASSERT_TRUE(f.Read(line, error));
    EXPECT_EQ(line, "mid\rdle");
    ASSERT_TRUE(f.Read(line, error));
    EXPECT_EQ(line, "last");
    // The end of the file has no code of its own, so a caller cannot tell it from too many comment
    // lines by the error alone.
    EXPECT_FALSE(f.Read(line, error));
    EXPECT_EQ(error, -1012);
}

TEST_F(TextFile, Misuse) {
    CTextFileQv f;
    std::string line;
    // On an object that was never opened, each operation fails with -1007, whichever direction it
    // would have used.
    EXPECT_FALSE(f.Read(line, error));
    EXPECT_EQ(error, -1007);
    EXPECT_FALSE(f.Write("x", error));
    EXPECT_EQ(error, -1007);
    EXPECT_FALSE(f.AccessHandle(error));
    EXPECT_EQ(error, -1007);
    EXPECT_FALSE(f.ReadVersion(error));
    EXPECT_EQ(error, -1007);
    EXPECT_FALSE(f.WriteVersion(error));
    EXPECT_EQ(error, -1007);
    EXPECT_FALSE(f.Open("", CTextFileQv::kModeRead, error));
    EXPECT_EQ(error, -1003);
    // The code tells the direction of the failed open: -1005 for reading, -1006 for writing.
    EXPECT_FALSE(f.Open(Path("missing"), CTextFileQv::kModeRead, error));
    EXPECT_EQ(error, -1005);
    EXPECT_FALSE(f.Open(Path("no/such/folder.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_EQ(error, -1006);
    EXPECT_FALSE(f.IsOpen());

    dir.Write("a.txt", "#V1.00.01\r\nA\r\n");
    ASSERT_TRUE(f.Open(Path("a.txt"), CTextFileQv::kModeRead, error));
    // An object holds one file at a time. The refusal comes before b.txt is touched, and a.txt
    // stays open in read mode, which is why the writes below fail with -1011 rather than -1007.
    EXPECT_FALSE(f.Open(Path("b.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_EQ(error, -1004);
    EXPECT_FALSE(f.Write("x", error));
    EXPECT_EQ(error, -1011);
    EXPECT_FALSE(f.WriteVersion(error));
    EXPECT_EQ(error, -1011);
    ASSERT_TRUE(f.ReadVersion(error));  // the first file is still the open one
    f.Close();
    EXPECT_EQ(test::ReadBytes(Path("a.txt")), "#V1.00.01\r\nA\r\n");
    EXPECT_FALSE(std::filesystem::exists(Path("b.txt")));
}

// Code page 932 bytes that a round trip through a Unicode table would change
// or refuse: NEC-selected IBM extensions (0xED40, 0xEEF9), bytes glibc's
// table lacks (0x80, 0xA0, 0xFD..0xFF), half-width katakana.
const std::string kOddBytes = "\xED\x40\xEE\xF9\x80\xA0\xFD\xFE\xFF\xB1\xDD";

TEST_F(TextFile, LinesAreBytesWrittenAndReadUnchanged) {
    CTextFileQv f;
    ASSERT_TRUE(f.Open(Path(), CTextFileQv::kModeWrite, error));
    // The version is set before WriteVersion puts it in the file. Minor and revision are padded to
    // two digits, so 2, 3, 4 becomes "#V2.03.04"; the unpadded "#V2.3.4" is a form ReadVersion
    // refuses.
    ASSERT_TRUE(f.SetVersion(2, 3, 4, error));
    ASSERT_TRUE(f.WriteVersion(error));
    ASSERT_TRUE(f.Write("key," + kOddBytes, error));
    ASSERT_TRUE(f.Write("", error));
    ASSERT_TRUE(f.Write("!" + kOddBytes, error));  // a comment holding them
    ASSERT_TRUE(f.Write("last", error));
    ASSERT_TRUE(f.Commit(error));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(test::ReadBytes(Path()),
              "#V2.03.04\r\nkey," + kOddBytes + "\r\n\r\n!" + kOddBytes + "\r\nlast\r\n");
    ASSERT_TRUE(f.Open(Path(), CTextFileQv::kModeRead, error));
    ASSERT_TRUE(f.ReadVersion(error));
    std::string line;
    ASSERT_TRUE(f.Read(line, error));
    EXPECT_EQ(line, "key," + kOddBytes);
    // The empty line and the '!' line were written but are not handed back, so the second Read
    // goes straight from the key line to "last".
    ASSERT_TRUE(f.Read(line, error));
    EXPECT_EQ(line, "last");
}

TEST_F(TextFile, BytesInMemoryReadAsTheFileWould) {
    const std::string content = "#V1.00.01\r\n!c\r\n\r\na," + kOddBytes + "\nb";
    dir.Write("m.txt", content);
    CTextFileQv fromFile, fromMemory;
    ASSERT_TRUE(fromFile.Open(Path("m.txt"), CTextFileQv::kModeRead, error));
    ASSERT_TRUE(fromMemory.OpenBytes(content, error));
    EXPECT_FALSE(fromMemory.OpenBytes(content, error));
    EXPECT_EQ(error, -1004);
    // The same steps run on both sources, so a difference in line splitting, comment skipping or
    // end handling fails for one of them. The content mixes endings and leaves the last line open
    // to bring such differences out.
    for (CTextFileQv* f : {&fromFile, &fromMemory}) {
        ASSERT_TRUE(f->ReadVersion(error));
        std::string line;
        ASSERT_TRUE(f->Read(line, error));
        EXPECT_EQ(line, "a," + kOddBytes);
        ASSERT_TRUE(f->Read(line, error));
        EXPECT_EQ(line, "b");
        EXPECT_FALSE(f->Read(line, error));
        EXPECT_EQ(error, -1012);
        // Works even after a Read has run into the end, so one open object can be read through
        // again.
        ASSERT_TRUE(f->ReadVersion(error));  // rewinds
        ASSERT_TRUE(f->Read(line, error));
        EXPECT_EQ(line, "a," + kOddBytes);
        f->Close();
        EXPECT_FALSE(f->IsOpen());
    }
}

TEST_F(TextFile, AWriteReplacesTheTargetOnlyWhenCommitted) {
    dir.Write("t.txt", "old\r\n");
    {
        CTextFileQv f;
        ASSERT_TRUE(f.Open(Path("t.txt"), CTextFileQv::kModeWrite, error));
        ASSERT_TRUE(f.Write("new", error));
        f.Close();  // not committed: abandoned
    }
    EXPECT_EQ(test::ReadBytes(Path("t.txt")), "old\r\n");
    {
        CTextFileQv f;
        ASSERT_TRUE(f.Open(Path("t.txt"), CTextFileQv::kModeWrite, error));
        ASSERT_TRUE(f.Write("new", error));
        ASSERT_TRUE(f.Commit(error));
    }
    EXPECT_EQ(test::ReadBytes(Path("t.txt")), "new\r\n");
    // Counts the folder's entries: t.txt must be the only one after both an abandoned and a
    // committed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

TEST_F(TextFile, AFailedWriteLeavesThePreviousFile) {
    dir.Write("t.txt", "old\r\n");
    // A file-size limit makes writes fail as a full disk does.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays, so the process can raise the soft one
    // again without privileges.
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // As every program of the station does at its start: the default action
    // would end the process.
    ProcessStart::IgnoreFileSizeSignal();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CTextFileQv f;
    bool ok = f.Open(Path("t.txt"), CTextFileQv::kModeWrite, error);
    // 20000 lines of 12 bytes are 240000 bytes against a limit of 4096, so the failure must show
    // in a Write or, if bytes were held back, in Commit. The loop stops at the first failure to
    // keep its error.
    for (int i = 0; ok && i < 20000; ++i) ok = f.Write("0123456789", error);
    if (ok) ok = f.Commit(error);
    // The limit holds for the whole process, so it is restored before the checks.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(ok);
    // A system failure comes through as the positive errno value, unlike the class's own negative
    // codes.
    EXPECT_EQ(error, EFBIG);
    f.Close();
    EXPECT_EQ(test::ReadBytes(Path("t.txt")), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(TextFile, AFolderThatCannotBeWrittenFailsTheOpen) {
    // A plain file used as a folder fails for root as well, so this part runs before the skip.
    dir.Write("plain", "");
    CTextFileQv f;
    EXPECT_FALSE(f.Open(Path("plain/inside.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_EQ(error, -1006);
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    dir.MakeDirs("ro");
    dir.Write("ro/t.txt", "old\r\n");
    chmod(Path("ro").c_str(), 0500);
    EXPECT_FALSE(f.Open(Path("ro/t.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_EQ(error, -1006);
    // Write permission on the folder is needed again to delete what is in it when the temporary
    // folder is cleaned up.
    chmod(Path("ro").c_str(), 0700);
    EXPECT_EQ(test::ReadBytes(Path("ro/t.txt")), "old\r\n");
}

// Replacing keeps what the user set up on the file. Run as an ordinary user
// too: root writes read-only files and so hides the refusal.
TEST_F(TextFile, AReadOnlyFileIsRefusedAndLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    dir.Write("ro.txt", "old\r\n");
    chmod(Path("ro.txt").c_str(), 0444);
    CTextFileQv f;
    // POSIX lets a rename replace a read-only file when the folder is writable, so the file's own
    // permission has to be respected separately.
    EXPECT_FALSE(f.Open(Path("ro.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_EQ(error, -1006);
    EXPECT_EQ(test::ReadBytes(Path("ro.txt")), "old\r\n");
    struct stat st {};
    ASSERT_EQ(stat(Path("ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(TextFile, ASymlinkKeepsPointingAtTheFileItNames) {
    dir.MakeDirs("real");
    dir.Write("real/t.txt", "old\r\n");
    dir.Link("link.txt", "real/t.txt");  // relative, resolved from the link's folder
    dir.Link("chain.txt", Path("link.txt"));
    CTextFileQv f;
    ASSERT_TRUE(f.Open(Path("chain.txt"), CTextFileQv::kModeWrite, error));
    ASSERT_TRUE(f.Write("new", error));
    ASSERT_TRUE(f.Commit(error));
    // Renaming a new file onto the opened path would have replaced the link itself. Both links
    // must survive, with the new content at the end of the chain.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("chain.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.txt")));
    EXPECT_EQ(test::ReadBytes(Path("real/t.txt")), "new\r\n");
    // A link to a file not made yet makes it where the link points.
    dir.Link("ahead.txt", "real/later.txt");
    ASSERT_TRUE(f.Open(Path("ahead.txt"), CTextFileQv::kModeWrite, error));
    ASSERT_TRUE(f.Write("made", error));
    ASSERT_TRUE(f.Commit(error));
    EXPECT_EQ(test::ReadBytes(Path("real/later.txt")), "made\r\n");
}

TEST_F(TextFile, TheReplacementKeepsTheModeAndNewFilesFollowTheUmask) {
    dir.Write("m.txt", "old\r\n");
    // A mode the umask below would change: 0604 under 027 would become 0600, so finding 0604
    // afterwards shows it was carried over.
    chmod(Path("m.txt").c_str(), 0604);
    // Root can show the owner carried over; an ordinary user keeps their own.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(Path("m.txt").c_str(), 65534, 65534), 0);
    }
    const mode_t before = umask(027);
    CTextFileQv f;
    ASSERT_TRUE(f.Open(Path("m.txt"), CTextFileQv::kModeWrite, error));
    ASSERT_TRUE(f.Write("new", error));
    ASSERT_TRUE(f.Commit(error));
    ASSERT_TRUE(f.Open(Path("fresh.txt"), CTextFileQv::kModeWrite, error));
    ASSERT_TRUE(f.Commit(error));
    // umask can only be read by setting it, so this one call both restores the old value and
    // returns the one in force.
    const mode_t during = umask(before);
    EXPECT_EQ(during, 027u);  // the process umask was left alone
    struct stat st {};
    ASSERT_EQ(stat(Path("m.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_uid, root ? 65534u : geteuid());
    ASSERT_EQ(stat(Path("fresh.txt").c_str(), &st), 0);
    // A new file starts from 0666, and 027 takes away group write and all access for others,
    // leaving 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TextFile, ANameOfTheLongestLegalLengthSaves) {
    // Linux file systems commonly allow 255 bytes in a name, so a temporary name made by adding
    // two or more bytes to this one would be too long.
    const std::string name(254, 'n');
    CTextFileQv f;
    ASSERT_TRUE(f.Open(Path(name), CTextFileQv::kModeWrite, error));
    ASSERT_TRUE(f.Write("x", error));
    ASSERT_TRUE(f.Commit(error)) << error;
    EXPECT_EQ(test::ReadBytes(Path(name)), "x\r\n");
}

TEST_F(TextFile, ReadersShareAndAWriterExcludes) {
    dir.Write("s.txt", "#V1.00.01\r\n");
    CTextFileQv reader1, reader2, writer;
    ASSERT_TRUE(reader1.Open(Path("s.txt"), CTextFileQv::kModeRead, error));
    ASSERT_TRUE(reader2.Open(Path("s.txt"), CTextFileQv::kModeRead, error));
    // The exclusion works between objects of one process too, and shows as the ordinary open
    // failure: -1006 for a writer, -1005 for a reader.
    EXPECT_FALSE(writer.Open(Path("s.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_EQ(error, -1006);
    reader1.Close();
    reader2.Close();
    ASSERT_TRUE(writer.Open(Path("s.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_FALSE(reader1.Open(Path("s.txt"), CTextFileQv::kModeRead, error));
    EXPECT_EQ(error, -1005);
    CTextFileQv writer2;
    EXPECT_FALSE(writer2.Open(Path("s.txt"), CTextFileQv::kModeWrite, error));
    EXPECT_EQ(error, -1006);
}

TEST(TextFileErrorText, Convention) {
    // The class answers for its own codes only: the neighbours -1000 and -1013 give null, as does
    // -2102, which belongs to the result file's texts. A positive number gets the general system
    // error text.
    test::ExpectErrorTexts(&CTextFileQv::BaseErrorText, {
        {5, "Error No. [5] : GetLastError"},
        {-1005, "Error No. [-1005] : 読み込みファイルのオープンに失敗しました。"},
        {-1012, "Error No. [-1012] : 連続コメント行の上限値を超えました。"},
        {0, nullptr},
        {-1000, nullptr},
        {-1013, nullptr},
        {-2102, nullptr},
    });
}

}  // namespace
}  // namespace brumo
