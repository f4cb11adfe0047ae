// SPDX-License-Identifier: GPL-3.0-or-later
// `brumotimer-cli report`: the PDF a coach hands on, checked with readers no
// one here wrote (qpdf, poppler's pdfinfo, pdffonts and pdftotext), and the
// targets it cannot write, which must leave nothing behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "core/JumpType.h"
#include "files/CBrumoResultIo.h"
#include "platform/Cp932.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using test::RunProgram;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// The page count pdfinfo reports.
int Pages(const std::string& info) {
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Athlete 7's series begun on `day` of December at 9:`minute`, no jump yet.
ResultSet Athlete7(uint8_t day, uint8_t minute, uint32_t trial) {
    ResultSet s;
    s.startTime = {26, 12, day, 9, minute, 0};
    s.subjectNumber = 7;
    s.subjectName = Cp932::Bytes("山田 太郎");
    s.subjectWeightKg = 60.0f;
    s.trialNumber = trial;
    return s;
}

class Report : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::HaveProgram("qpdf") || !test::HaveProgram("pdftotext")) {
            GTEST_SKIP() << "qpdf and poppler-utils are needed (scripts/setup.sh installs them)";
        }
        setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    }
    test::ProgramRun Cli(std::vector<std::string> args) {
        args.insert(args.begin(), BRUMO_CLI);
        return RunProgram(args);
    }
    // A series of `jumps` jumps saved as a result file (`day` of December).
    std::string SeriesFile(uint32_t jumps, uint8_t day = 17, const std::string& name = "long.csv") {
        ResultSet s = Athlete7(day, 30, 2);
        uint32_t t = 1000000;
        for (uint32_t k = 0; k < jumps; ++k) {
            s.AppendInstant(t);
            s.AppendInstant(t + 400000 + (k * 7919 + day * 1000) % 150000);
            t += 3000000;
        }
        const std::string path = dir.Join(name);
        int32_t error = 0;
        EXPECT_TRUE(CBrumoResultIo::Save(path, s, error)) << error;
        return path;
    }
    test::TempDir dir;
};

TEST_F(Report, ARoundSeriesIsOneValidPageWithItsFontsEmbedded) {
    const std::string pdf = dir.Join("rebound.pdf");
    const test::ProgramRun run =
        Cli({"report", BRUMO_TEST_DATA "/result_rebound.csv", "--out", pdf, "--power", "lewis"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RunProgram({"qpdf", "--check", pdf}).status, 0);
    const std::string info = RunProgram({"pdfinfo", pdf}).out;
    EXPECT_EQ(Pages(info), 1) << info;
    EXPECT_NE(info.find("A4"), std::string::npos) << info;
    // Every font embedded: a report prints the same on any machine.
    const std::string fonts = RunProgram({"pdffonts", pdf}).out;
    std::istringstream lines(fonts);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("name", 0) == 0 || line.rfind("---", 0) == 0) continue;
        ++listed;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    }
    EXPECT_GE(listed, 1);
    // Selectable text, the name as written, the values as the station gives them.
    const std::string text = RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
    for (const char* expected : {"佐藤 花子", "試技番号", "RJ指数", "接地時間", "2.179", "0.169",
                                 " 695 ", "36.825", "傾き +0.014", "BrumoTimerQv"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

// The report speaks the interface's language; the names stay as written.
TEST_F(Report, TheReportIsInTheInterfacesLanguage) {
    struct Case {
        const char* locale;
        std::vector<const char*> says;
    } cases[] = {
        {"C.UTF-8", {"跳躍測定レポート", "試技番号", "滞空時間", "最大値回", "佐藤 花子"}},
        {"en_US.UTF-8", {"Jump report", "Trial", "Flight time", "Maximum at", "佐藤 花子"}},
    };
    for (const Case& c : cases) {
        const std::string pdf = dir.Join(std::string(c.locale) + ".pdf");
        setenv("LC_ALL", c.locale, 1);
        const test::ProgramRun run = Cli({"report", BRUMO_TEST_DATA "/result_rebound.csv", "--out", pdf});
        unsetenv("LC_ALL");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
        for (const char* expected : c.says) {
            EXPECT_NE(text.find(expected), std::string::npos) << c.locale << ": " << expected;
        }
    }
}

// A word on a page as poppler reads it back.
struct PageWord {
    double x0, y0, x1, y1;
    std::string text;
};

std::vector<PageWord> Words(const std::string& bbox) {
    std::vector<PageWord> words;
    static const std::regex kWord(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), kWord); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

// Every text of the report measured before it is drawn: in either language,
// with a long name, four-digit watts and every column a rebound series has,
// no two words run into each other or off the page, and the header says
// what a coach reads (the jumps counted, the formula's name, the language's
// one date form).
TEST_F(Report, NoTextRunsIntoAnotherInEitherLanguage) {
    ResultSet s;
    s.startTime = {26, 12, 17, 9, 30, 0};
    s.subjectNumber = 12345;
    s.subjectName = "Maximiliana Featherstonehaugh-Vandersteen";
    s.subjectWeightKg = 123.45f;
    s.trialNumber = 12;
    s.rebound = true;
    uint32_t t = 1000000;
    for (uint32_t k = 0; k < 20; ++k) {
        s.AppendInstant(t);
        s.AppendInstant(t + 500000 + (k * 7919) % 150000);
        t += 700000 + (k * 4001) % 100000;
    }
    const std::string file = dir.Join("wide.csv");
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(file, s, error)) << error;
    struct Case {
        const char* locale;
        std::vector<std::vector<std::string>> phrases;  // words side by side on a line
    } cases[] = {
        {"C.UTF-8", {{"2026/12/17", "09:30:00"}, {"20", "回"}, {"パワー:", "Sayers", "(反動あり)"}}},
        {"en_US.UTF-8",
         {{"Started", "2026-12-17", "09:30:00"},
          {"20", "jumps"},
          {"Power:", "Sayers", "(countermovement)"},
          {"Flight", "time", "Jump", "height", "Power", "Contact", "time"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const std::string pdf = dir.Join(std::string(c.locale) + ".pdf");
        setenv("LC_ALL", c.locale, 1);
        const test::ProgramRun run = Cli({"report", file, "--out", pdf, "--power", "sayers-cmj"});
        unsetenv("LC_ALL");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<PageWord> words = Words(RunProgram({"pdftotext", "-bbox", pdf, "-"}).out);
        ASSERT_GT(words.size(), 100u);
        for (size_t i = 0; i < words.size(); ++i) {
            const PageWord& a = words[i];
            EXPECT_TRUE(a.x0 >= 0 && a.x1 <= 595 && a.y0 >= 0 && a.y1 <= 842) << a.text;
            for (size_t j = i + 1; j < words.size(); ++j) {
                const PageWord& b = words[j];
                const bool sameLine = std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 1.0;
                const bool apart = a.x1 <= b.x0 + 0.5 || b.x1 <= a.x0 + 0.5;
                EXPECT_TRUE(!sameLine || apart) << "\"" << a.text << "\" runs into \"" << b.text << "\"";
            }
        }
        for (const std::vector<std::string>& phrase : c.phrases) {
            // The phrase's words in order, each the next word on its line.
            bool found = false;
            for (size_t i = 0; i + phrase.size() <= words.size() && !found; ++i) {
                size_t k = 0;
                while (k < phrase.size() && words[i + k].text == phrase[k]) ++k;
                found = k == phrase.size();
            }
            std::string said;
            for (const std::string& w : phrase) said += w + " ";
            EXPECT_TRUE(found) << said;
        }
    }
}

TEST_F(Report, ALongSeriesContinuesItsJumpsOnMorePages) {
    const std::string pdf = dir.Join("long.pdf");
    const test::ProgramRun run = Cli({"report", SeriesFile(300), "--out", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(Pages(RunProgram({"pdfinfo", pdf}).out), 1);
    // Every jump is somewhere: its number at the start of a table row.
    const std::string text = RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
    for (int k : {1, 57, 150, 299, 300}) {
        std::string row = " ";
        row += std::to_string(k);
        row += ' ';
        EXPECT_NE(text.find(row), std::string::npos) << k;
    }
}

// Targets that cannot be written: a clear message naming the file, status
// 1, and no file left under the name or beside it.
TEST_F(Report, ATargetThatCannotBeWrittenLeavesNothing) {
    dir.MakeDirs("out/a folder.pdf");
    struct Case {
        const char* what;
        std::string target;
        const char* reason;
    } cases[] = {
        {"a missing folder", dir.Join("out/none/r.pdf"), "No such file"},
        {"a name too long", dir.Join("out/" + std::string(300, 'x') + ".pdf"), "too long"},
        {"a folder's name", dir.Join("out/a folder.pdf"), "directory"},
    };
    for (const Case& c : cases) {
        const test::ProgramRun run =
            Cli({"report", BRUMO_TEST_DATA "/result_three_jumps.csv", "--out", c.target});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.err.find(c.target), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(Entries(dir.Join("out")), std::vector<std::string>{"a folder.pdf"}) << c.what;
    }
}

TEST_F(Report, AFolderTheAccountMayNotWriteIsNamed) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    dir.MakeDirs("locked");
    ASSERT_EQ(chmod(dir.Join("locked").c_str(), 0555), 0);
    const test::ProgramRun run = Cli(
        {"report", BRUMO_TEST_DATA "/result_three_jumps.csv", "--out", dir.Join("locked/r.pdf")});
    chmod(dir.Join("locked").c_str(), 0755);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    EXPECT_TRUE(Entries(dir.Join("locked")).empty());
}

TEST_F(Report, AFullDiskKeepsTheReportThatWasThere) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    test::TempDir mountPoint;
    ASSERT_EQ(::mount("tmpfs", mountPoint.Path().c_str(), "tmpfs", 0, "size=32k"), 0)
        << std::strerror(errno);
    const std::string old = mountPoint.Join("r.pdf");
    { std::ofstream(old) << "the report handed out yesterday"; }
    {
        // Another program takes all but a few kilobytes: the report starts
        // and cannot end.
        std::ofstream filler(mountPoint.Join("filler"), std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 5; ++i) filler.write(block.data(), block.size());
    }
    const test::ProgramRun run =
        Cli({"report", BRUMO_TEST_DATA "/result_rebound.csv", "--out", old});
    const std::string kept = Slurp(old);
    const std::vector<std::string> left = Entries(mountPoint.Path());
    ::umount(mountPoint.Path().c_str());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("No space left"), std::string::npos) << run.err;
    EXPECT_TRUE(kept == "the report handed out yesterday") << kept.size() << " bytes";
    std::vector<std::string> sorted = left;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"filler", "r.pdf"}));
}

// The athlete's report from the library: the series within the dates
// asked for, oldest first, the trend chart; an unknown athlete or a date
// that is no date is refused.
TEST_F(Report, AnAthletesReportTakesTheSeriesWithinItsDates) {
    dir.MakeDirs("series");
    for (uint8_t day : {1, 5, 9, 13, 17, 21}) {
        SeriesFile(10, day, "series/d" + std::to_string(day) + ".csv");
    }
    const std::string library = dir.Join("library.sqlite");
    ASSERT_EQ(Cli({"library", "import", dir.Join("series"), "--library", library}).status, 0);
    const std::string pdf = dir.Join("athlete.pdf");
    const test::ProgramRun run = Cli({"report", "--subject", "7", "--from", "2026-12-05", "--to",
                                      "2026-12-17", "--out", pdf, "--library", library});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RunProgram({"qpdf", "--check", pdf}).status, 0);
    const std::string text = RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
    EXPECT_NE(text.find("山田 太郎"), std::string::npos);
    // Dates in the language's one form (Japanese here).
    EXPECT_NE(text.find("2026/12/05 – 2026/12/17"), std::string::npos) << text;
    // Four series in the span, oldest first; the 1st and the 21st left out.
    const size_t d5 = text.find("2026/12/05 09:30"), d17 = text.find("2026/12/17 09:30");
    EXPECT_NE(d5, std::string::npos);
    EXPECT_NE(d17, std::string::npos);
    EXPECT_LT(d5, d17);
    EXPECT_EQ(text.find("2026/12/01 09:30"), std::string::npos);
    EXPECT_EQ(text.find("2026/12/21 09:30"), std::string::npos);
    // Without dates: every series, and the report says so.
    ASSERT_EQ(Cli({"report", "--subject", "7", "--out", pdf, "--library", library}).status, 0);
    const std::string all = RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
    EXPECT_TRUE(std::regex_search(all, std::regex("期間 すべての系列 +6 ?件"))) << all;
    EXPECT_EQ(all.find(" – "), std::string::npos) << all;
    struct Refused {
        std::vector<std::string> args;
        int status;
        const char* says;
    } refused[] = {
        {{"report", "--subject", "8", "--out", pdf, "--library", library}, 1, "no subject 8"},
        {{"report", "--subject", "7", "--from", "2026-13-01", "--out", pdf, "--library", library},
         2,
         "2026-13-01"},
        {{"report", "--subject", "7", BRUMO_TEST_DATA "/result_three_jumps.csv", "--out", pdf},
         2,
         "either FILE or --subject"},
    };
    for (const Refused& r : refused) {
        const test::ProgramRun bad = Cli(r.args);
        EXPECT_EQ(bad.status, r.status) << r.says;
        EXPECT_NE(bad.err.find(r.says), std::string::npos) << bad.err;
    }
}

// A 60-second timed test's report names its type and time and says its
// mean power in the header, each quarter's under the statistics: one jump a
// second, flights 0.45, 0.40, 0.35 and 0.30 s in the four quarters.
TEST_F(Report, ATimedTestsReportSaysItsPowerAndEachQuarters) {
    ResultSet s = Athlete7(17, 30, 1);
    s.type = JumpType::kRjTime;
    s.rebound = true;
    s.testSeconds = 60;
    const double flights[] = {0.45, 0.40, 0.35, 0.30};
    for (uint32_t i = 0; i < 60; ++i) {
        s.AppendInstant(1000000 + i * 1000000);
        s.AppendInstant(1000000 + i * 1000000 + static_cast<uint32_t>(flights[i / 15] * 1e6));
    }
    const std::string file = dir.Join("timed.csv"), pdf = dir.Join("timed.pdf");
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(file, s, error)) << error;
    ASSERT_EQ(Cli({"report", file, "--out", pdf}).status, 0);
    const std::string text = RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
    auto power = [](double flight, double seconds, int jumps) {
        char v[32];
        std::snprintf(v, sizeof v, "%.2f", 9.81 * 9.81 * flight * seconds / (4.0 * jumps * (seconds - flight)));
        return std::string(v);
    };
    const double total = 15 * (0.45 + 0.40 + 0.35 + 0.30);
    EXPECT_NE(text.find("RJ (時間) 60 秒"), std::string::npos) << text;
    EXPECT_NE(text.find("平均パワー " + power(total, 60, 60) + " W/kg"), std::string::npos) << text;
    const std::string quarters = "15 秒ごと " + power(15 * 0.45, 15, 15) + " / " + power(15 * 0.40, 15, 15) +
                                 " / " + power(15 * 0.35, 15, 15) + " / " + power(15 * 0.30, 15, 15) + " W/kg";
    EXPECT_NE(text.find(quarters), std::string::npos) << quarters << "\n" << text;
}

// The jump tests on their own page after the table: the day's drop-jump
// profile with its best box, the eccentric utilisation ratio, a timed
// test's mean power, each against hand-worked values.
TEST_F(Report, AnAthletesReportEndsWithThePageOfItsJumpTests) {
    dir.MakeDirs("series");
    int minute = 0;
    auto save = [&](JumpType type, uint32_t drop, uint32_t seconds,
                    const std::vector<std::array<uint32_t, 3>>& jumps) {
        ResultSet s = Athlete7(10, static_cast<uint8_t>(minute), static_cast<uint32_t>(minute + 1));
        ++minute;
        s.type = type;
        s.rebound = JumpTypes::Rebound(type);
        s.dropCm = drop;
        s.testSeconds = seconds;
        for (const auto& [landingFromBox, takeOff, landing] : jumps) {
            if (type == JumpType::kDj) s.drops.push_back(landingFromBox);
            s.AppendInstant(takeOff);
            s.AppendInstant(landing);
        }
        int32_t error = 0;
        EXPECT_TRUE(CBrumoResultIo::Save(dir.Join("series/s" + std::to_string(minute) + ".csv"), s, error));
    };
    // Drop jumps: contact 0.25 s, 0.2 s, 0.3 s; flights 0.5, 0.5, 0.52 s.
    save(JumpType::kDj, 20, 0, {{1000000, 1250000, 1750000}});
    save(JumpType::kDj, 40, 0, {{1000000, 1200000, 1700000}});
    save(JumpType::kDj, 60, 0, {{1000000, 1300000, 1820000}});
    save(JumpType::kSj, 0, 0, {{0, 1000000, 1500000}});
    save(JumpType::kCmj, 0, 0, {{0, 1000000, 1560000}});
    std::vector<std::array<uint32_t, 3>> timed;
    for (uint32_t k = 0; k < 10; ++k) timed.push_back({0, 1000000 + k * 600000, 1400000 + k * 600000});
    save(JumpType::kRjTime, 0, 15, timed);
    const std::string library = dir.Join("library.sqlite");
    ASSERT_EQ(Cli({"library", "import", dir.Join("series"), "--library", library}).status, 0);
    const std::string pdf = dir.Join("athlete.pdf");
    const test::ProgramRun run = Cli({"report", "--subject", "7", "--out", pdf, "--library", library});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RunProgram({"qpdf", "--check", pdf}).status, 0);
    EXPECT_EQ(Pages(RunProgram({"pdfinfo", pdf}).out), 2);
    if (const char* keep = std::getenv("BRUMO_KEEP_REPORT")) RunProgram({"cp", pdf, keep});
    const std::string text = RunProgram({"pdftotext", "-layout", "-f", "2", pdf, "-"}).out;
    const std::string rsi20 = "1.23", rsi40 = "1.53", rsi60 = "1.11";  // height (m) / contact (s)
    for (const std::string& said :
         {std::string("跳躍テスト"), std::string("ドロップジャンプ・プロファイル"),
          "最適な台の高さ 40 cm (RSI " + rsi40 + ")", "20 cm " + rsi20, "60 cm " + rsi60,
          // 38.455 cm over 30.656 cm
          std::string("CMJ 38.5 cm"), std::string("SJ 30.7 cm"), std::string("1.25"),
          // 9.81² · 4 · 15 / (4 · 10 · (15 − 4))
          std::string("15 秒"), std::string("10 回"), std::string("13.12 W/kg")}) {
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    }
}

}  // namespace
}  // namespace brumo
