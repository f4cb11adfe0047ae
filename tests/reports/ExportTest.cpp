// SPDX-License-Identifier: GPL-3.0-or-later
// `brumotimer-cli export`: spreadsheets read back by readers no one here
// wrote (Debian's python3 with openpyxl for the XLSX, Python's csv for the
// CSV), every number compared with what the station's own `show` prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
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

const char kPython[] = "/usr/bin/python3";  // Debian's, where python3-openpyxl lives
const std::string kRebound = BRUMO_TEST_DATA "/result_rebound.csv";
const std::string kThree = BRUMO_TEST_DATA "/result_three_jumps.csv";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class Export : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunProgram({kPython, "-c", "import openpyxl"}).status != 0) {
            GTEST_SKIP() << "python3-openpyxl is needed (scripts/setup.sh installs it)";
        }
        setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    }
    test::ProgramRun Cli(std::vector<std::string> args) {
        args.insert(args.begin(), BRUMO_CLI);
        return RunProgram(args);
    }
    // What the station itself prints for a file: per jump the values of
    // its data line, then power (in whole watts), contact time and RJ index
    // ("" for none), as the texts written.
    std::vector<std::vector<std::string>> Shown(const std::string& file) {
        std::vector<std::vector<std::string>> jumps, rebound;
        std::vector<std::string> power;
        for (const std::string& line : Lines(Cli({"show", file, "--power", "lewis"}).out)) {
            std::vector<std::string> cells;
            std::stringstream in(line);
            for (std::string c; std::getline(in, c, ',');) cells.push_back(c);
            if (line.rfind("!power,", 0) == 0) {
                // A program's line keeps a decimal; sheets are for people,
                // in whole watts.
                char whole[32];
                std::snprintf(whole, sizeof whole, "%.0f", std::stod(cells[1]));
                power.push_back(whole);
            } else if (line.rfind("!contact,", 0) == 0) {
                rebound.push_back(
                    {cells.size() > 3 ? cells[1] : "", cells.size() > 3 ? cells[3] : ""});
            } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                       cells.size() == 5) {
                jumps.push_back(cells);  // No., take-off, landing, flight, height
            }
        }
        // In the exports' order: power, then contact time and RJ index.
        for (size_t k = 0; k < jumps.size(); ++k) {
            if (k < power.size()) jumps[k].push_back(power[k]);
            if (k < rebound.size())
                jumps[k].insert(jumps[k].end(), rebound[k].begin(), rebound[k].end());
        }
        return jumps;
    }
    test::TempDir dir;
};

TEST_F(Export, AnXlsxHoldsEveryNumberTheStationShowsAsANumber) {
    const std::string xlsx = dir.Join("two.xlsx");
    const test::ProgramRun run =
        Cli({"export", kRebound, kThree, "--format", "xlsx", "--out", xlsx, "--power", "lewis"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each cell as Python sees it: its type, then its value.
    const test::ProgramRun read = RunProgram({kPython, "-c", R"(
import openpyxl, sys
wb = openpyxl.load_workbook(sys.argv[1])
print("|".join(wb.sheetnames))
for ws in wb:
    for row in ws.iter_rows(values_only=True):
        print("|".join("" if v is None else type(v).__name__ + ":" + str(v) for v in row))
    print("--")
)",
                                              xlsx});
    ASSERT_EQ(read.status, 0) << read.err;
    const std::vector<std::string> lines = Lines(read.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "一覧|1 No.12 T1|2 No.7 T1");
    // The summary: whose series first (dates as dates, the weight as a
    // number), then counts and heights, the series' sheet last.
    EXPECT_EQ(lines[2],
              "datetime:2026-12-17 06:30:10|int:12|str:佐藤 花子|int:1|float:52.5|int:10|"
              "float:32.554|float:37.229|float:2.179|str:1 No.12 T1");
    // The series' sheets: the same identity columns first on every row,
    // then each jump's numbers as the station's, to the last decimal it
    // writes (trailing zeros are a number's format, not its value).
    auto number = [](const std::string& text) {
        return text.empty() ? "" : "float:" + std::to_string(std::stod(text));
    };
    size_t at = 0;
    for (const std::string& file : {kRebound, kThree}) {
        while (at < lines.size() && lines[at] != "--") ++at;
        at += 2;  // the sheet's header row
        for (const std::vector<std::string>& jump : Shown(file)) {
            ASSERT_LT(at, lines.size());
            std::vector<std::string> cells;
            std::stringstream in(lines[at++]);
            for (std::string c; std::getline(in, c, '|');) cells.push_back(c);
            cells.resize(std::max(cells.size(), 5 + jump.size()));  // empty cells at the end
            EXPECT_EQ(cells[0].rfind("datetime:2026-", 0), 0u) << cells[0];
            EXPECT_EQ(cells[2], file == kRebound ? "str:佐藤 花子" : "str:跳躍 花子") << file;
            EXPECT_EQ(cells[5], "int:" + jump[0]);
            for (size_t c = 1; c < jump.size(); ++c) {
                const std::string& written = cells[5 + c];
                const std::string cell =
                    written.rfind("float:", 0) == 0 || written.rfind("int:", 0) == 0
                        ? "float:" + std::to_string(std::stod(written.substr(written.find(':') + 1)))
                        : written;
                EXPECT_EQ(cell, number(jump[c])) << file << " jump " << jump[0] << " column " << c;
            }
        }
    }
}

// A set with other jump types: the summary says each series' type and its
// own value — a drop jump's best RSI, a timed test's mean power — beside
// the countermovement series, whose row leaves those cells empty.
TEST_F(Export, AnXlsxSaysEachJumpTypeAndItsOwnValue) {
    auto save = [&](const std::string& name, JumpType type, uint32_t drop, uint32_t seconds,
                    std::vector<uint32_t> instants, std::vector<uint32_t> drops) {
        ResultSet s;
        s.startTime = {26, 12, 10, 9, static_cast<uint8_t>(name.size()), 0};
        s.subjectNumber = 7;
        s.subjectName = Cp932::Bytes("山田 太郎");
        s.subjectWeightKg = 60.0f;
        s.trialNumber = 1;
        s.type = type;
        s.rebound = JumpTypes::Rebound(type);
        s.dropCm = drop;
        s.testSeconds = seconds;
        s.instants = std::move(instants);
        s.drops = std::move(drops);
        const std::string path = dir.Join(name);
        int32_t error = 0;
        EXPECT_TRUE(CBrumoResultIo::Save(path, s, error)) << error;
        return path;
    };
    // Contact 0.2 s, flight 0.5 s: RSI 0.3065625 / 0.2. Two flights of 0.4 s
    // in 5 s: 9.81² · 0.8 · 5 / (4 · 2 · 4.2) W/kg.
    const std::string dj = save("dj.csv", JumpType::kDj, 40, 0, {1200000, 1700000}, {1000000});
    const std::string timed =
        save("timed.csv", JumpType::kRjTime, 0, 5, {1000000, 1400000, 1600000, 2000000}, {});
    const std::string xlsx = dir.Join("types.xlsx");
    const test::ProgramRun run = Cli({"export", dj, timed, kThree, "--format", "xlsx", "--out", xlsx});
    ASSERT_EQ(run.status, 0) << run.err;
    const test::ProgramRun read = RunProgram({kPython, "-c", R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows(min_col=9, values_only=True):
    print("|".join("" if v is None else str(v) for v in row))
)",
                                              xlsx});
    ASSERT_EQ(read.status, 0) << read.err;
    const std::vector<std::string> lines = Lines(read.out);
    ASSERT_EQ(lines.size(), 4u) << read.out;
    EXPECT_EQ(lines[0], "最高RJ指数 (m/s)|種類|最高RSI (m/s)|平均パワー (W/kg)|シート");
    EXPECT_EQ(lines[1], "|DJ (台 40 cm)|1.533||1 No.7 T1");
    EXPECT_EQ(lines[2].substr(lines[2].find('|')), "|RJ (時間) 5 秒||11.46|2 No.7 T1");
    EXPECT_EQ(lines[3].substr(lines[3].find('|')), "|CMJ|||3 No.7 T1");
}

// The locale's marks: "," and "." in C and English, ";" and "," where the
// decimal mark is a comma; Python's csv reads the same numbers back.
TEST_F(Export, ACsvFollowsTheLocalesMarksAndReadsBackExactly) {
    struct Case {
        const char* locale;
        const char* separator;
        const char* decimal;
        const char* header;  // the first columns, in the locale's language
        const char* start;   // the language's date form
    } cases[] = {{"C.UTF-8", ",", ".", "計測開始|被験者番号|被験者名|試技番号|体重 (kg)|No.|",
                  "2026/12/17 06:30:10"},
                 {"en_US.UTF-8", ",", ".",
                  "Start|Subject No.|Subject name|Trial No.|Body weight (kg)|No.|",
                  "2026-12-17 06:30:10"},
                 // No German catalog: the station's own texts, the German marks.
                 {"de_DE.UTF-8", ";", ",", "計測開始|被験者番号|被験者名|試技番号|体重 (kg)|No.|",
                  "2026/12/17 06:30:10"}};
    const std::vector<std::vector<std::string>> shown = Shown(kRebound);
    for (const Case& c : cases) {
        const std::string csv = dir.Join(std::string(c.locale) + ".csv");
        setenv("LC_ALL", c.locale, 1);
        const test::ProgramRun run =
            Cli({"export", kRebound, "--format", "csv-utf8", "--out", csv, "--power", "lewis"});
        unsetenv("LC_ALL");
        ASSERT_EQ(run.status, 0) << c.locale << ": " << run.err;
        const test::ProgramRun read = RunProgram({kPython, "-c", R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    text = f.read()
assert text.startswith("\ufeff"), "no byte-order mark"
for row in csv.reader(text[1:].splitlines(), delimiter=sys.argv[2]):
    print("|".join(cell.replace(sys.argv[3], ".") for cell in row))
)",
                                                  csv, c.separator, c.decimal});
        ASSERT_EQ(read.status, 0) << c.locale << ": " << read.err;
        const std::vector<std::string> rows = Lines(read.out);
        ASSERT_EQ(rows.size(), shown.size() + 1) << c.locale;
        EXPECT_EQ(rows[0].rfind(c.header, 0), 0u) << rows[0];
        EXPECT_NE(rows[0].find(" (cm)"), std::string::npos) << rows[0];
        for (size_t k = 0; k < shown.size(); ++k) {
            std::vector<std::string> cells;
            std::stringstream in(rows[k + 1]);
            for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
            while (cells.size() < 5 + shown[k].size()) cells.push_back("");
            EXPECT_EQ(cells[0], c.start) << c.locale;
            EXPECT_EQ(cells[2], "佐藤 花子");
            EXPECT_EQ(cells[4], "52.50") << c.locale;
            for (size_t i = 0; i < shown[k].size(); ++i) {
                EXPECT_EQ(cells[5 + i], shown[k][i])
                    << c.locale << " jump " << k + 1 << " column " << i;
            }
        }
    }
}

// A name a spreadsheet would run as a formula is written as text.
TEST_F(Export, ANameThatLooksLikeAFormulaStaysText) {
    ResultSet s;
    s.startTime = {26, 12, 17, 9, 30, 0};
    s.subjectNumber = 3;
    s.subjectName = "=HYPERLINK(\"http://x\";\"y\")";
    s.subjectWeightKg = 50.0f;
    s.trialNumber = 1;
    s.AppendInstant(1000000);
    s.AppendInstant(1450000);
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(dir.Join("f.csv"), s, error)) << error;
    ASSERT_EQ(Cli({"export", dir.Join("f.csv"), "--format", "csv-utf8", "--out", dir.Join("o.csv")})
                  .status,
              0);
    const test::ProgramRun read = RunProgram({kPython, "-c", R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    print(list(csv.reader(f))[1][2])
)",
                                              dir.Join("o.csv")});
    EXPECT_EQ(read.out, "'=HYPERLINK(\"http://x\";\"y\")\n");
}

TEST_F(Export, ATargetThatCannotBeWrittenLeavesNothing) {
    dir.MakeDirs("out");
    for (const char* format : {"csv-utf8", "xlsx"}) {
        const std::string target = dir.Join("out/none/x");
        const test::ProgramRun run = Cli({"export", kThree, "--format", format, "--out", target});
        EXPECT_EQ(run.status, 1) << format;
        EXPECT_NE(run.err.find(target), std::string::npos) << format << ": " << run.err;
        EXPECT_NE(run.err.find("No such file"), std::string::npos) << format << ": " << run.err;
        EXPECT_EQ(RunProgram({"ls", "-A", dir.Join("out")}).out, "") << format;
    }
    const test::ProgramRun bad = Cli({"export", kThree, "--format", "ods", "--out", dir.Join("x")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("\"ods\""), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace brumo
