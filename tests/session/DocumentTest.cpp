// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "platform/DataFolder.h"
#include "session/CBrumoTimerQvDoc.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using test::RecordingMessages;

// These tests start and close a settings document against a temporary configuration folder, then
// check the record, the recorded messages and questions, and the settings file on disk. A typical
// test writes a file with WriteIni, loads it through OnNewDocument, stores it with StoreSettings
// or SaveModified, and reads the outcome back with IniText. The load has to come first, because it
// finds the folder that later stores write to. Other tests cover the folder lookup by itself, the
// message texts for failed result saves, and the names proposed for result files.
class Document : public ::testing::Test {
protected:
    // The fixture's members, doc included, are constructed before SetUp runs, so the document must
    // look the variable up at load time and not in its constructor.
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The trailing slash matters: IniPath appends the file name directly.
        folder = dir.Join("qelmira/BrumoTimer/");
    }
    std::string IniPath() const { return folder + "BrumoTimer.ini"; }
    // The file is stored in code page 932, so it is converted before being compared with the UTF-8
    // literals here. Tests about exact bytes use test::ReadBytes instead.
    std::string IniText() const {
        std::string utf8;
        Cp932::ToUtf8(test::ReadBytes(IniPath()), utf8);
        return utf8;
    }
    // A stream does not create missing folders, so they are made first. Binary mode keeps the \r\n
    // ends as given, and the temporary stream closes at the end of the statement, so the file is
    // complete before a load reads it. Earlier content is replaced.
    void WriteIni(const std::string& utf8) const {
        std::filesystem::create_directories(folder);
        std::ofstream(IniPath(), std::ios::binary) << test::Cp932Text(utf8);
    }
    // The search resumes one byte after each hit, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    int Count(const std::string& text, const std::string& what) const {
        int n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }

    test::TempDir dir;
    std::string folder;
    // Declared before doc, which is constructed with a reference to it and so must also be
    // destroyed first.
    RecordingMessages host;
    CBrumoTimerQvDoc doc{host};
};

TEST_F(Document, FirstStartMakesTheFolderAndDefaults) {
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A first start is no fault: no box; the front end says a file will be made.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(doc.MadeDefaults());
    EXPECT_EQ(doc.Settings().graphCount, 3);
    EXPECT_EQ(doc.Settings().jumpsPerSet, 10u);
    EXPECT_EQ(doc.Settings().fontName, Cp932::Bytes("ＭＳ Ｐゴシック"));
    // With no measurement taken there is nothing unsaved, which is why the close below asks no
    // question.
    EXPECT_TRUE(doc.Phase().ResultSaved());
    // Closing is what writes the file, so the comparison below covers the text stored at exit.
    ASSERT_TRUE(doc.SaveModified(false));
    EXPECT_TRUE(host.questions.empty());
    // The golden defaults with the record's graph count; graphs 4 to 6 stay.
    std::string want;
    Cp932::ToUtf8(test::Golden("settings_default.ini"), want);
    // If the golden text lacked this line, find would return npos and replace would throw, so the
    // test could not pass by comparing the wrong text.
    want.replace(want.find("グラフ数:6"), std::string("グラフ数:6").size(), "グラフ数:3");
    EXPECT_EQ(IniText(), want);
}

TEST_F(Document, ADamagedFirstLineStopsTheStartAndLeavesTheFile) {
    WriteIni("#V1.0\r\nポート番号:3\r\n");
    // Raw bytes are kept so that a changed line end or encoding would show as well.
    const std::string before = test::ReadBytes(IniPath());
    EXPECT_FALSE(doc.OnNewDocument());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "ファイル\r\n(.\\BrumoTimer.ini)\r\nの読込みに失敗しました。[-1010]");
    EXPECT_EQ(test::ReadBytes(IniPath()), before);
}

// SaveModified returns true when the program may close. Unsaved jumps lead to one question, and
// answering No keeps the program open and leaves the settings unwritten.
TEST_F(Document, TheExitQuestion) {
    struct Case {
        const char* name;
        bool unsavedJumps;
        std::deque<bool> answers;
        bool asked, closes;
    };
    const Case cases[] = {
        {"nothing unsaved", false, {}, false, true},
        {"unsaved jumps, No", true, {false}, true, false},
        {"unsaved jumps, Yes", true, {true}, true, true},
    };
    for (const Case& c : cases) {
        // Each case must begin as a first start. Otherwise the file stored by the first case would
        // still be there, and the existence check for the No case would fail.
        std::filesystem::remove_all(folder);
        RecordingMessages h;
        CBrumoTimerQvDoc d(h);
        ASSERT_TRUE(d.OnNewDocument());
        h.answers = c.answers;
        EXPECT_EQ(d.SaveModified(c.unsavedJumps), c.closes) << c.name;
        EXPECT_EQ(h.questions.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(h.questions[0], "計測結果が保存されていません。終了しますか？");
        }
        // The file exists only after an agreed close, which also shows that loading defaults does
        // not write it.
        EXPECT_EQ(std::filesystem::exists(IniPath()), c.closes) << c.name;
    }
}

TEST_F(Document, ARefusedValueIsReportedAndTheFileKeepsTheOldOne) {
    ASSERT_TRUE(doc.OnNewDocument());
    // This first store gives the file a full set of default lines, so there is an old value of 25
    // for the refused one to fall back on.
    doc.StoreSettings();
    // Only messages from the second store should be counted below.
    host.messages.clear();
    MeasurementSettings s = doc.Settings();
    // One refused and one accepted value together show that a refusal skips its own line and does
    // not stop the rest of the store: 2 is reported and 25 stays, while 12 is written.
    s.currentValueFontPt = 2;
    s.statisticsFontPt = 12;
    doc.TakeSettings(s);
    doc.StoreSettings();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "[-2042] - Error No. [-2042] : 現在値表示フォントポイントの書式が不正です。");
    const std::string text = IniText();
    EXPECT_NE(text.find("現在値表示フォントポイント:25\r\n"), std::string::npos);
    EXPECT_NE(text.find("統計情報表示フォントポイント:12\r\n"), std::string::npos);
}

TEST_F(Document, RenewalsKeepOneLinePerKey) {
    // Before any load there is no folder: nothing is written anywhere.
    ASSERT_TRUE(doc.SaveModified(false));
    // With an empty folder name the path would be just the file name, which would land in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists("BrumoTimer.ini"));
    // The first round's save still has no folder and writes nothing. The second round's save
    // creates the file and the third rewrites it, so a store that appended lines would give counts
    // above 1.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(doc.SaveModified(false));
        ASSERT_TRUE(doc.OnNewDocument());
    }
    const std::string text = IniText();
    EXPECT_EQ(Count(text, "ポート番号:"), 1);
    EXPECT_EQ(Count(text, "グラフフラグ1:"), 1);
    EXPECT_EQ(Count(text, "#V1.00.01"), 1);
}

TEST_F(Document, LoadingFillsTheRecordByKind) {
    // Many keys are left out on purpose, so the checks below can tell a value that was read from
    // one that was absent or refused.
    WriteIni(
        "#V1.00.01\r\n"
        "ポート番号:300\r\n"
        "被験者名:山田:太郎\r\n"
        "被験者体重(kg):65.5\r\n"
        "計測回数:14\r\n"
        "計測パルスのエッジモード2:3\r\n"
        "計測パルスのエッジモード13:2\r\n"
        "グラフ数:9\r\n"
        "グラフフラグ2:true\r\n"
        "グラフレンジタイプ1:2\r\n"
        "グラフレンジタイプ2:3\r\n"
        "グラフレンジ上2:60\r\n"
        "グラフレンジ下2:20\r\n"
        "グラフフラグ4:true\r\n"
        "全跳躍高表示フラグ:TRUE\r\n"
        "統計情報表示フラグ:true\r\n");
    ASSERT_TRUE(doc.OnNewDocument());
    const MeasurementSettings& s = doc.Settings();
    // 300 is no port: said, and a new file's COM1 (not COM44, its low byte).
    EXPECT_EQ(s.portNumber, 1);
    EXPECT_EQ(host.messages.at(0), "[-2011] - Error No. [-2011] : ポート番号の書式が不正です。");
    EXPECT_EQ(s.baudRate, 4294967295u);  // absent
    // The line is split at its first colon only, so the later one stays in the name.
    EXPECT_EQ(s.subjectName, Cp932::Bytes("山田:太郎"));
    EXPECT_FLOAT_EQ(s.subjectWeightKg, 65.5f);
    EXPECT_EQ(s.edgeCount, 14);  // kept as read; walks stop at 12
    // Keys count from 1 and the array from 0, so the line for mode 2 lands in index 1. Index 0 had
    // no line.
    EXPECT_EQ(s.edgeModes[1], 3);
    EXPECT_EQ(s.edgeModes[0], 1);
    EXPECT_EQ(s.graphCount, 3);
    // Only flag 2 has a slot here; flag 4 lies beyond the three graphs that the record holds. The
    // extra parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(s.graphEnabled, (std::array<bool, 3>{false, true, false}));
    // Range type 2 gives the axis 0 to 1, while type 3 on the next graph takes the limits from the
    // file, 20 to 60.
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[0], 1.0f);
    EXPECT_FLOAT_EQ(s.effectiveRangeLower[0], 0.0f);
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[1], 60.0f);
    EXPECT_FLOAT_EQ(s.effectiveRangeLower[1], 20.0f);
    EXPECT_EQ(s.graphRangeType[2], 0);
    EXPECT_FALSE(s.showCurrentValue);  // key absent
    EXPECT_FALSE(s.showAllHeights);    // "TRUE" is not "true"
    EXPECT_TRUE(s.showStatistics);
    EXPECT_EQ(s.allHeightsFontPt, 25);
    EXPECT_EQ(s.jumpsPerSet, 4294967295u);
    EXPECT_EQ(s.BoundedJumpsPerSet(), kJumpsPerSetBound);
    // At exit the graph count becomes 3 and graph 4's line stays.
    doc.StoreSettings();
    const std::string text = IniText();
    EXPECT_NE(text.find("グラフ数:3\r\n"), std::string::npos);
    EXPECT_NE(text.find("グラフフラグ4:true\r\n"), std::string::npos);
    EXPECT_NE(text.find("計測回数:14\r\n"), std::string::npos);  // refused: kept
}

TEST_F(Document, AFolderThatCannotBeFoundFailsTheLoad) {
    // This local document hides the fixture's one. Its folder lookup returns an empty string,
    // which stands for no folder found, even though XDG_CONFIG_HOME is set.
    CBrumoTimerQvDoc doc(host, [] { return std::string(); });
    EXPECT_FALSE(doc.OnNewDocument());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "データフォルダが見つかりません (XDG_CONFIG_HOME もホーム フォルダもありません)。");
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The sources are tried in order: XDG_CONFIG_HOME, then HOME, then the account's home. One that is
// null, empty or relative is passed over, and the two homes get "/.config" added. With a relative
// first value and "/h" as HOME, the path starts with "/h/.config". If none is usable the result is
// empty.
TEST(DataFolderPath, FromTheEnvironmentAndThePasswordEntry) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* passwdHome;
        const char* path;
    };
    const Case cases[] = {
        {"/x", "/h", "/p", "/x/qelmira/BrumoTimer/"},
        {"/x/", nullptr, nullptr, "/x/qelmira/BrumoTimer/"},
        {"relative", "/h", "/p", "/h/.config/qelmira/BrumoTimer/"},
        {nullptr, "relative", "/p", "/p/.config/qelmira/BrumoTimer/"},
        {nullptr, "", nullptr, ""},
        {"", "relative", "also relative", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolder::PathFrom(c.xdg, c.home, c.passwdHome), c.path)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

// Bytes that a Unicode round trip would change or refuse, in a key no one
// uses and in the subject name: the station starts and keeps them.
TEST_F(Document, SettingsBytesPassThroughALoadAndAStore) {
    // The bytes contain no colon and no line end, so they can serve as both key and value without
    // changing how the lines are split.
    const std::string odd = "\xED\x40\xEE\xF9\x80\xA0\xFD\xFE\xFF\xB1\xDD";
    std::filesystem::create_directories(folder);
    // Written directly because WriteIni converts from UTF-8, which these bytes are not.
    std::ofstream(IniPath(), std::ios::binary)
        << "#V1.00.01\r\n" + Cp932::Bytes("被験者名:") + odd + "\r\n" + odd + ":" + odd + "\r\n";
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.Settings().subjectName, odd);
    doc.StoreSettings();
    const std::string bytes = test::ReadBytes(IniPath());
    EXPECT_NE(bytes.find(Cp932::Bytes("被験者名:") + odd + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n" + odd + ":" + odd + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace brumo

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "files/CBrumoResultIo.h"
#include "platform/ProcessStart.h"
#include "session/ResultFileTexts.h"

namespace brumo {
namespace {

// A failed save reads as the station's message with its code, and the
// system's own words follow where the code came from the system.
TEST(FileMessages, TheSystemsReasonFollowsTheStationsText) {
    test::TempDir dir;
    // A folder bearing the file's name makes the open fail with EISDIR.
    dir.MakeDirs("folder.csv");
    dir.MakeDirs("ro");
    ResultSet s;
    s.instants = {1000000, 1500000};
    struct Case {
        const char* what;
        std::string path;
        int32_t code;
        int reason;
        bool ordinaryOnly;
    } cases[] = {
        {"a folder in the file's place", dir.Join("folder.csv"), -1006, EISDIR, false},
        {"a parent that is missing", dir.Join("no/such/x.csv"), -1006, ENOENT, false},
        {"a read-only folder", dir.Join("ro/x.csv"), -1006, EACCES, true},
    };
    ASSERT_EQ(::chmod(dir.Join("ro").c_str(), 0555), 0);
    for (const Case& c : cases) {
        if (c.ordinaryOnly && geteuid() == 0) continue;  // root writes anywhere
        int32_t code = 0;
        int reason = 0;
        ASSERT_FALSE(CBrumoResultIo::Save(c.path, s, code, &reason)) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(ResultFileTexts::SaveFailure(c.path, code, reason),
                  "書き込みファイル\r\n(" + c.path + ")\r\nがオープンできません。[-1006]\r\n" +
                      std::strerror(c.reason))
            << c.what;
    }
    // A file that outgrows the size limit fails with the errno as its code.
    ProcessStart::IgnoreFileSizeSignal();
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
    // one again.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int32_t code = 0;
    int reason = 0;
    const bool saved = CBrumoResultIo::Save(dir.Join("big.csv"), s, code, &reason);
    // The limit is restored before any assertion, because a failing ASSERT leaves the function at
    // once and would keep the limit for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_FALSE(saved);
    // A failed open reports -1006 with the errno kept apart in reason, but a failed write gives
    // the errno itself as the code, hence the [27] in the text below.
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(ResultFileTexts::SaveFailure(dir.Join("big.csv"), code, reason),
              "ファイル\r\n(" + dir.Join("big.csv") + ")\r\nの書き込みに失敗しました。[27]\r\n" +
                  std::strerror(EFBIG));
    ::chmod(dir.Join("ro").c_str(), 0755);
}

// Without HOME the data folder comes from the account; when it cannot be
// made, the message names the folder, the reason and the missing HOME.
TEST(FileMessages, AMissingHomeIsNamed) {
    const passwd* pw = getpwuid(getuid());
    // Where the home can be written the folder would simply be made and there would be no message
    // to check.
    if (geteuid() == 0 || pw == nullptr || access(pw->pw_dir, W_OK) == 0) {
        GTEST_SKIP() << "needs an account whose home cannot be written (nobody)";
    }
    // Copies are taken because the pointers from getenv may not outlive the changes below, and a
    // null must not reach the std::string constructor.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string xdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    test::RecordingMessages host;
    CBrumoTimerQvDoc doc(host);
    doc.OnNewDocument();
    // The environment is put back before the assertions, which may leave the test early.
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    if (!xdg.empty()) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    ASSERT_FALSE(host.messages.empty());
    const std::string& m = host.messages.front();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It stops at the bracket because the code after it depends on why the folder could not be
    // made.
    EXPECT_EQ(m.rfind("データフォルダ\r\n(" + std::string(pw->pw_dir) +
                          "/.config/qelmira/BrumoTimer/)\r\n"
                          "が作成できません。[",
                      0),
              0u)
        << m;
    EXPECT_NE(m.find("HOME が設定されていない"), std::string::npos) << m;
}

// A value the file cannot hold is not reinterpreted (port 265 is not COM9, a
// weight of 1e40 is not "inf", 4294968 ms does not wrap to 0.7 ms): it is said
// once with the file's own code, takes a new file's value, and the next store
// writes that line anew.
TEST_F(Document, OutOfRangeValuesAreSaidAndReplaced) {
    // A null message marks a value that is accepted. 4294967 ms is the largest that fits: times
    // 1000 it is 4294967000, below 2^32 = 4294967296, while 4294968000 would pass it.
    struct Case {
        const char* line;
        const char* message;
        std::function<bool(const MeasurementSettings&)> fresh;
        const char* stored;
    } cases[] = {
        {"ポート番号:265", "[-2011] - Error No. [-2011] : ポート番号の書式が不正です。",
         [](const MeasurementSettings& s) { return s.portNumber == 1; }, "ポート番号:1\r\n"},
        {"被験者体重(kg):1e40", "[-2019] - Error No. [-2019] : 被験者体重(kg)の書式が不正です。",
         [](const MeasurementSettings& s) { return s.subjectWeightKg == 50.0f; },
         "被験者体重(kg):50\r\n"},
        {"抜重キャンセル時間(ms):4294968",
         "[-2024] - Error No. [-2024] : 抜重キャンセル時間(ms)の書式が不正です。",
         [](const MeasurementSettings& s) { return s.unweightCancelMs == 200; },
         "抜重キャンセル時間(ms):200\r\n"},
        {"抜重キャンセル時間(ms):-1",
         "[-2024] - Error No. [-2024] : 抜重キャンセル時間(ms)の書式が不正です。",
         [](const MeasurementSettings& s) { return s.unweightCancelMs == 200; },
         "抜重キャンセル時間(ms):200\r\n"},
        {"抜重キャンセル時間(ms):4294967", nullptr,
         [](const MeasurementSettings& s) { return s.unweightCancelMs == 4294967; },
         "抜重キャンセル時間(ms):4294967\r\n"},
    };
    for (const Case& c : cases) {
        // The same document serves all cases, so messages from the previous round are dropped
        // before the next load.
        host.messages.clear();
        WriteIni(std::string("#V1.00.01\r\n") + c.line + "\r\n");
        ASSERT_TRUE(doc.OnNewDocument()) << c.line;
        if (c.message != nullptr) {
            // Comparing the whole list also proves that nothing else was said.
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.line;
        } else {
            EXPECT_TRUE(host.messages.empty()) << c.line;
        }
        EXPECT_TRUE(c.fresh(doc.Settings())) << c.line;
        doc.StoreSettings();
        EXPECT_NE(IniText().find(c.stored), std::string::npos) << c.line;
    }
}

// The save dialog's proposal: date, subject, name and trial, in the
// athlete's folder; a name never makes a path of its own.
TEST(ResultFileNames, TheProposalNamesTheSeries) {
    // In these cases the space is dropped from the name, "../a/b" loses its dots and slashes to
    // become "ab", and an empty name also loses its hyphen.
    struct Case {
        const char* name;
        const char* folder;
        const char* file;
    } cases[] = {
        {"山田 太郎", "No1-山田太郎", "20261216-No1-山田太郎-T2.csv"},
        {"../a/b", "No1-ab", "20261216-No1-ab-T2.csv"},
        {"", "No1", "20261216-No1-T2.csv"},
    };
    for (const Case& c : cases) {
        ResultSet s;
        // The year is held in two digits, so 26 becomes 2026 in the file name.
        s.startTime = {26, 12, 16, 9, 30, 0};
        s.subjectNumber = 1;
        // The record holds the name in code page 932, while the expected names are UTF-8, so the
        // conversion is tested too.
        s.subjectName = Cp932::Bytes(c.name);
        s.trialNumber = 2;
        EXPECT_EQ(ResultFileTexts::AthleteFolderName(s), c.folder) << c.name;
        EXPECT_EQ(ResultFileTexts::ProposedFileName(s), c.file) << c.name;
    }
    // Never a file already written.
    const std::set<std::string> written = {"/r/a-T2.csv", "/r/a-T2-2.csv"};
    // The existence check is passed in, so these cases need no real files.
    auto exists = [&](const std::string& path) { return written.count(path) > 0; };
    EXPECT_EQ(ResultFileTexts::FreeName("/r", "a-T3.csv", exists), "/r/a-T3.csv");
    // Both the plain name and the one ending in -2 are taken, so the count goes on to -3.
    EXPECT_EQ(ResultFileTexts::FreeName("/r", "a-T2.csv", exists), "/r/a-T2-3.csv");
}

}  // namespace
}  // namespace brumo
