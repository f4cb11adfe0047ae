// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line front end checked from the outside: spawned processes,
// the emulator on a real pseudo-terminal, files in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "files/CBrumoResultIo.h"
#include "files/JournalFormat.h"
#include "platform/Cp932.h"
#include "platform/PersonName.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThrowawayServer.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

struct Outcome {
    int status = -1;
    std::string out, err;
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1); }
    void TearDown() override {
        for (pid_t pid : background) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    static pid_t Spawn(const std::vector<std::string>& args, int in, int out, int err,
                       const std::string& folder = "") {
        pid_t pid = fork();
        if (pid == 0) {
            if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    // A one-jump result file of athlete `subject` at `relative` (for the
    // library's commands to import).
    void SaveSeries(const std::string& relative, uint32_t subject, const char* name) {
        ResultSet s;
        s.startTime = {26, 12, 15, 9, static_cast<uint8_t>(subject % 60), 0};
        s.subjectNumber = subject;
        s.subjectName = Cp932::Bytes(name);
        s.subjectWeightKg = 61.5f;
        s.trialNumber = 1;
        s.instants = {1000000, 1500000};
        int32_t code = 0;
        ASSERT_TRUE(CBrumoResultIo::Save(dir.Join(relative), s, code)) << code;
    }

    // Runs brumotimer-cli to its end (at most 60 s) and collects its output;
    // `watch` sees the output so far after each read and may signal the run.
    // With `keepStdin` the input stays open after `input` (liveStdin, for
    // `watch` to write more) until the run ends.
    Outcome Cli(std::vector<std::string> args, const std::string& input = "",
                const std::function<void(pid_t, const Outcome&)>& watch = {},
                bool keepStdin = false) {
        // "XDG_CONFIG_HOME=..." first: a station of its own data folder.
        if (!args.empty() && args[0].rfind("XDG_CONFIG_HOME=", 0) == 0) {
            args.insert(args.begin() + 1, BRUMO_CLI);
            args.insert(args.begin(), "/usr/bin/env");
        } else {
            args.insert(args.begin(), BRUMO_CLI);
        }
        int inPipe[2], outPipe[2], errPipe[2];
        EXPECT_EQ(pipe(inPipe), 0);
        EXPECT_EQ(pipe(outPipe), 0);
        EXPECT_EQ(pipe(errPipe), 0);
        pid_t pid = Spawn(args, inPipe[0], outPipe[1], errPipe[1], workFolder);
        close(inPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        if (!input.empty()) {
            EXPECT_EQ(write(inPipe[1], input.data(), input.size()), ssize_t(input.size()));
        }
        if (keepStdin) {
            liveStdin = inPipe[1];
        } else {
            close(inPipe[1]);
        }
        Outcome r;
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        auto deadline = std::chrono::steady_clock::now() + 60s;
        int open = 2;
        while (open > 0 && std::chrono::steady_clock::now() < deadline) {
            if (poll(fds, 2, 1000) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
                char buf[4096];
                ssize_t n = read(fds[i].fd, buf, sizeof buf);
                if (n <= 0) {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                } else {
                    (i == 0 ? r.out : r.err).append(buf, n);
                    if (watch) watch(pid, r);
                }
            }
        }
        if (open > 0) kill(pid, SIGKILL);
        if (liveStdin >= 0) close(liveStdin);
        liveStdin = -1;
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        for (auto& f : fds) {
            if (f.fd >= 0) close(f.fd);
        }
        return r;
    }

    // Starts the emulator in the background and waits until it is registered.
    // `log`: where its standard error goes (what --verbose says it received).
    void Emulator(std::vector<std::string> args, const std::string& log = "/dev/null") {
        args.insert(args.begin(), BRUMO_EMU);
        int devnull = open("/dev/null", O_RDWR);
        int errFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        background.push_back(Spawn(args, devnull, devnull, errFd));
        close(errFd);
        close(devnull);
        const std::string link = dir.Join("qelmira/BrumoTimer/ports/COM9");
        for (int i = 0; i < 200 && access(link.c_str(), F_OK) != 0; ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // After a killed run: waits until COM9 can be opened again (the emulator
    // ends the dead program's exclusive mode as a real port's last close does).
    void WaitPortFree() const {
        const std::string link = dir.Join("qelmira/BrumoTimer/ports/COM9");
        for (int i = 0; i < 200; ++i) {
            const int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd >= 0) {
                close(fd);
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "COM9 stays busy";
    }

    // The jump number and the two instants of a data line: what a result
    // file keeps (the other columns are recomputed from its rounded instants).
    static std::string InstantColumns(const std::string& line) {
        size_t third = line.find(',', line.find(',', line.find(',') + 1) + 1);
        return line.substr(0, third);
    }
    // InstantColumns of lines [from, from + count) of `text`.
    static std::vector<std::string> Slice(const std::string& text, size_t from, size_t count) {
        std::vector<std::string> all = Lines(text), out;
        for (size_t i = from; i < all.size() && i < from + count; ++i) {
            out.push_back(InstantColumns(all[i]));
        }
        return out;
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    test::TempDir dir;
    std::vector<pid_t> background;
    int liveStdin = -1;
    std::string workFolder;  // where Cli runs the program; this test's own when empty
};

TEST_F(CommandLine, MeasuresASeriesAndShowsItAgain) {
    Emulator({"--com", "9", "--wait", "50-150", "--flight", "300-450", "--blip", "0.5"});
    const std::string out = dir.Join("session");
    Outcome m = Cli({"measure", "--auto", "--jumps", "3", "--out", out});
    ASSERT_EQ(m.status, 0) << m.err;
    std::vector<std::string> lines = Lines(m.out);
    ASSERT_EQ(lines.size(), 3u + 8u) << m.out;
    const std::regex data(R"(\d,\d+\.\d{3},\d+\.\d{3},0\.(3\d\d|4[0-5]\d),\d+\.\d{3},)");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], data)) << lines[i];
        EXPECT_EQ(lines[i][0], '1' + i);
    }
    EXPECT_EQ(lines[3], "名称,,,滞空時間,跳躍高,");
    EXPECT_NE(m.err.find("Reply[3], User[1]"), std::string::npos);
    EXPECT_NE(m.err.find("次計測"), std::string::npos);

    Outcome s = Cli({"show", out + ".csv"});
    ASSERT_EQ(s.status, 0) << s.err;
    std::vector<std::string> shown = Lines(s.out);
    ASSERT_EQ(shown.size(), 1u + 3u + 8u);
    EXPECT_EQ(shown[0], "番号：1  (50.00 kg) 試技番号：1");
    // Recomputed from the saved instants: the same take-off and landing
    // columns. The file keeps milliseconds, so a flight recomputed from them
    // may differ from the microsecond one in its last digit.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(InstantColumns(shown[1 + i]), InstantColumns(lines[i]));
    }
    // The settings file was made on first use.
    EXPECT_EQ(access(dir.Join("qelmira/BrumoTimer/BrumoTimer.ini").c_str(), F_OK), 0);
}

TEST_F(CommandLine, ALinkFailureKeepsTheJumpsMeasuredSoFar) {
    std::ofstream(dir.Join("script.txt")) << "expect STAR\nsleep 50\nputd 2 1000000\n"
                                             "sleep 50\nputd 1 1500000\n"
                                             "expect STAR\nsleep 50\nhangup\n";
    Emulator({"--com", "9", "--script", dir.Join("script.txt")});
    const std::string out = dir.Join("partial.csv");
    Outcome m = Cli({"measure", "--port", "9", "--auto", "--jumps", "3", "--out", out});
    EXPECT_EQ(m.status, 1);
    EXPECT_NE(m.err.find("brumotimer-cli: COM9 の装置が応答しなくなりました。 NG(1)\n"), std::string::npos)
        << m.err;
    EXPECT_EQ(Lines(m.out), std::vector<std::string>{"1,1.000,1.500,0.500,30.656,"});
    Outcome s = Cli({"show", out});
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Lines(s.out)[1], "1,1.000,1.500,0.500,30.656,");
}

// What measure writes, show loads: a subject the file would refuse stops the
// run before anything is armed, and a run without a jump writes no file.
TEST_F(CommandLine, NothingIsMeasuredIntoAFileThatCouldNotBeLoaded) {
    Emulator({"--com", "9", "--wait", "50-150", "--flight", "300-450"});
    const std::string settings = dir.Join("qelmira/BrumoTimer/BrumoTimer.ini");
    std::ofstream(settings, std::ios::binary)
        << "#V1.00.01\r\n" + Cp932::Bytes("被験者体重(kg):0") + "\r\n";
    Outcome refused = Cli({"measure", "--port", "9", "--auto", "--out", dir.Join("w.csv")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("[-2105]"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("次計測"), std::string::npos) << refused.err;
    EXPECT_NE(access(dir.Join("w.csv").c_str(), F_OK), 0);

    std::remove(settings.c_str());
    Outcome quit = Cli({"measure", "--port", "9", "--out", dir.Join("q.csv")}, "q\n");
    EXPECT_EQ(quit.status, 0) << quit.err;
    EXPECT_NE(access(dir.Join("q.csv").c_str(), F_OK), 0);
    EXPECT_NE(quit.err.find("結果ファイルは書き込みません"), std::string::npos) << quit.err;
}

TEST_F(CommandLine, ShowStandsInForBytesWithoutAMapping) {
    ResultSet series;
    series.startTime = {26, 12, 16, 9, 30, 59};
    series.subjectNumber = 3;
    series.subjectName = Cp932::Bytes("山田") + "\x80";
    series.subjectWeightKg = 60.0f;
    series.trialNumber = 1;
    series.instants = {1000000, 1500000};
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(dir.Join("odd.csv"), series, error));
    Outcome s = Cli({"show", dir.Join("odd.csv")});
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Lines(s.out)[0], "番号：3 山田\uFFFD (60.00 kg) 試技番号：1");
}

TEST_F(CommandLine, PortsAndFind) {
    Outcome none = Cli({"find"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("装置が未接続です。装置を接続してから、もう一度実行してください"),
              std::string::npos);
    Emulator({"--com", "9"});
    Outcome ports = Cli({"ports"});
    ASSERT_EQ(ports.status, 0);
    EXPECT_NE(ports.out.find("COM9\t" + dir.Join("qelmira/BrumoTimer/ports/COM9") +
                             "\tqelmira USB UART\n"),
              std::string::npos)
        << ports.out;
    Outcome found = Cli({"find"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, "COM9\n");
}

TEST_F(CommandLine, ABrokenResultFileIsReportedWithItsCode) {
    std::ofstream(dir.Join("bad.csv"), std::ios::binary) << "#V1.00.01\r\nX,24/13/01 10:00:00,\r\n";
    Outcome s = Cli({"show", dir.Join("bad.csv")});
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("の読込みに失敗しました。[-2102]"), std::string::npos) << s.err;
    Outcome missing = Cli({"show", dir.Join("missing.csv")});
    EXPECT_EQ(missing.status, 1);
    // One line: the program's name, the text, the system's reason, the code last.
    EXPECT_TRUE(std::regex_match(missing.err, std::regex("brumotimer-cli: [^\n]*がオープンできません。 [^\n]+ \\[-1005\\]\n")))
        << missing.err;
}

// The terminal's texts follow the user's language as the window does (the
// C locales keep Japanese); the lines meant for programs never change.
TEST_F(CommandLine, TheTerminalSpeaksTheUsersLanguage) {
    struct Case {
        const char* locale;
        const char* noDevice;
        const char* header;
        const char* mean;  // the statistics' labels are for people too
    } cases[] = {
        {"C.UTF-8", "装置が未接続です。", "番号：7 跳躍 花子 (54.30 kg) 試技番号：1", "平均,,,"},
        {"ja_JP.UTF-8", "装置が未接続です。", "番号：7 跳躍 花子 (54.30 kg) 試技番号：1", "平均,,,"},
        {"en_US.UTF-8", "The device is not connected.", "No. 7 跳躍 花子 (54.30 kg) Trial 1",
         "Mean,,,"},
    };
    std::string dataLines;
    for (const Case& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        const Outcome none = Cli({"find"});
        const Outcome shown = Cli({"show", BRUMO_TEST_DATA "/result_three_jumps.csv"});
        unsetenv("LC_ALL");
        EXPECT_NE(none.err.find(c.noDevice), std::string::npos) << c.locale << ": " << none.err;
        ASSERT_EQ(shown.status, 0) << shown.err;
        const std::vector<std::string> lines = Lines(shown.out);
        EXPECT_EQ(lines[0], c.header) << c.locale;
        std::string data;  // the lines for programs: data lines, "!" lines, units
        for (size_t i = 1; i < lines.size(); ++i) {
            const char first = lines[i].empty() ? ' ' : lines[i][0];
            if ((first >= '0' && first <= '9') || first == '!' || first == ',') data += lines[i] + "\n";
        }
        EXPECT_EQ(lines.size(), 1u + 3u + 8u) << c.locale;
        if (dataLines.empty()) dataLines = data;
        EXPECT_EQ(data, dataLines) << c.locale;  // byte for byte in every language
        EXPECT_NE(shown.out.find("\n" + std::string(c.mean)), std::string::npos) << c.locale << shown.out;
    }
}

// The Japanese manual page is written by hand: it names every command and
// every option the program's own help names.
TEST_F(CommandLine, TheJapaneseManualPageNamesEveryCommandAndOption) {
    const std::string page = Slurp(BRUMO_MAN_JA "/brumotimer-cli.1");
    ASSERT_FALSE(page.empty());
    const Outcome main = Cli({"--help"});
    std::vector<std::string> commands;
    for (const std::string& line : Lines(main.out)) {
        if (line.rfind("  ", 0) != 0 || line.rfind("  --", 0) == 0) continue;
        commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    EXPECT_GE(commands.size(), 7u);
    for (const std::string& command : commands) {
        std::string escaped = command;
        for (size_t at = 0; (at = escaped.find('-', at)) != std::string::npos; at += 2)
            escaped.insert(at, "\\");
        EXPECT_NE(page.find(std::string(".SS ") + escaped + '\n'), std::string::npos) << command;
        // Each option of the command's help, written as roff writes a dash.
        const std::string help = Cli({command, "--help"}).out;
        for (size_t at = 0; (at = help.find("--", at)) != std::string::npos;) {
            size_t end = at + 2;
            while (end < help.size() &&
                   (std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-'))
                ++end;
            std::string option = help.substr(at, end - at);
            at = end;
            if (option == "--" || option == "--help" || option == "--opt") continue;
            std::string roff;
            for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(page.find(roff), std::string::npos) << command << " " << option;
        }
    }
}

TEST_F(CommandLine, UsageHelpAndVersion) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;  // on stdout for status 0, else on stderr
    };
    const Case cases[] = {
        {{}, 2, "brumotimer-cli: expected a COMMAND"},
        {{"--help"}, 0, "Usage: brumotimer-cli"},
        {{"-h"}, 0, "Usage: brumotimer-cli"},
        {{"--version"}, 0, "brumotimer-cli 1."},
        {{"nonsense"}, 2, "brumotimer-cli: unknown command \"nonsense\""},
        {{"ports", "--help"}, 0, "Usage: brumotimer-cli ports"},
        {{"find", "-h"}, 0, "Usage: brumotimer-cli find"},
        {{"measure", "--help"}, 0, "Usage: brumotimer-cli measure"},
        {{"show", "--help"}, 0, "Usage: brumotimer-cli show"},
        {{"show"}, 2, "expected one FILE"},
        {{"measure", "--port", "0"}, 2, "--port: expected 1..255, got 0"},
        {{"measure", "--port=256"}, 2, "--port: expected 1..255, got 256"},
        {{"measure", "--jumps", "x"}, 2, "--jumps: expected 1..10000, got x"},
        {{"measure", "--jumps=0"}, 2, "--jumps: expected 1..10000, got 0"},
        {{"measure", "--unweight"}, 2, "--unweight: expected a value"},
        {{"measure", "--bogus"}, 2, "unknown option --bogus"},
        {{"measure", "--auto=1"}, 2, "unknown option --auto=1"},
        {{"ports", "extra"}, 2, "unexpected argument extra"},
    };
    for (const Case& c : cases) {
        Outcome r = Cli(c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(r.status, c.status) << joined;
        EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.says), std::string::npos)
            << joined << ": " << r.out << r.err;
        if (c.status != 2) continue;
        // A usage error is the problem and where the usage is, not the usage.
        const std::vector<std::string> said = Lines(r.err);
        ASSERT_EQ(said.size(), 2u) << joined << ": " << r.err;
        const std::string command = c.args.empty() || c.args[0] == "nonsense" ? "" : c.args[0] + " ";
        EXPECT_EQ(said[1], "Try 'brumotimer-cli " + command + "--help'.") << joined;
    }
}

// Each command's usage lines name every option its help describes (the
// library's commands each on their own line, with their options).
TEST_F(CommandLine, EveryUsageLineNamesEveryOption) {
    const std::regex option("(^|[^-\\w])(--[a-z][a-z0-9-]*)");
    for (const char* command : {"ports", "find", "measure", "show", "render", "recover",
                                "demo-settings", "library", "session", "report", "export"}) {
        const Outcome help = Cli({command, "--help"});
        ASSERT_EQ(help.status, 0) << command;
        std::string usage, described;
        bool inUsage = true;
        for (const std::string& line : Lines(help.out)) {
            const bool continued = line.rfind("       ", 0) == 0 && line.find("--", 0) != 7 &&
                                   line.find_first_not_of(' ') < 40;
            const bool aCommand = (std::string(command) == "library" || std::string(command) == "session") &&
                                  line.size() > 2 &&
                                  line.rfind("  ", 0) == 0 && std::islower(static_cast<unsigned char>(line[2]));
            inUsage = inUsage && (line.rfind("Usage:", 0) == 0 || continued);
            (inUsage || aCommand ? usage : described) += line + "\n";
        }
        for (std::sregex_iterator it(described.begin(), described.end(), option), end; it != end; ++it) {
            const std::string name = (*it)[2];
            if (name == "--opt" || name == "--help") continue;
            EXPECT_NE(usage.find(name), std::string::npos) << command << ": " << name << "\n" << usage;
        }
    }
}

// A run while another holds the station's journal does not measure: it
// says which process holds it and ends with status 1, never that it could
// measure.
TEST_F(CommandLine, ARunWhileAnotherMeasuresNamesItAndEnds) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-400"});
    Outcome second;
    pid_t first = 0;
    Outcome m = Cli({"measure", "--port=9", "--auto", "--jumps", "50", "--quiet"}, "",
                    [&](pid_t pid, const Outcome& so) {
                        if (first != 0 || so.out.empty()) return;
                        first = pid;
                        second = Cli({"measure", "--port=9", "--auto", "--jumps", "1"});
                        kill(pid, SIGTERM);
                    });
    ASSERT_NE(first, 0);
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("pid " + std::to_string(first) + ", brumotimer-cli"), std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("計測はできますが"), std::string::npos) << second.err;
    EXPECT_TRUE(second.out.empty());
}

// Ctrl+C, SIGTERM or SIGHUP end a run as "q" does: what was measured is
// written, and the status says the series was not finished.
TEST_F(CommandLine, AnEndingSignalKeepsTheJumpsMeasuredSoFar) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-400"});
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string out = dir.Join("signal" + std::to_string(sig) + ".csv");
        bool sent = false;
        Outcome m = Cli({"measure", "--port=9", "--auto", "--jumps", "50", "--quiet", "--out", out},
                        "", [&](pid_t pid, const Outcome& so) {
                            if (!sent && !so.out.empty() && so.out.back() == '\n') {
                                kill(pid, sig);
                                sent = true;
                            }
                        });
        EXPECT_EQ(m.status, 1) << sig << m.err;
        EXPECT_EQ(m.err.find("Reply["), std::string::npos);  // --quiet
        std::vector<std::string> measured = Lines(m.out);
        ASSERT_FALSE(measured.empty()) << sig;
        Outcome s = Cli({"show", out});
        ASSERT_EQ(s.status, 0) << sig << s.err;
        std::vector<std::string> shown = Lines(s.out);
        ASSERT_GE(shown.size(), 1 + measured.size());
        EXPECT_EQ(shown[1].substr(0, 2), "1,");
        EXPECT_EQ(shown.size(), 1 + measured.size() + 8);  // subject, data, statistics
    }
}

TEST_F(CommandLine, AnOutFileThatCannotBeWrittenFailsBeforeTheFirstJump) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-400"});
    Outcome m = Cli({"measure", "--port", "9", "--auto", "--out", dir.Join("no/such/folder/x")});
    EXPECT_EQ(m.status, 1);
    EXPECT_NE(m.err.find("(" + dir.Join("no/such/folder/x.csv") + ")"), std::string::npos) << m.err;
    EXPECT_NE(m.err.find("がオープンできません。"), std::string::npos) << m.err;
    EXPECT_NE(m.err.find(" [-1006]\n"), std::string::npos) << m.err;
    EXPECT_EQ(m.err.find("次計測"), std::string::npos) << m.err;
    EXPECT_TRUE(m.out.empty());
}

// Unattended, a device time-out ends the run: the jumps so far are written
// and the status is 1.
TEST_F(CommandLine, ATimeOutInAutomaticModeWritesAndFails) {
    std::ofstream(dir.Join("script.txt")) << "expect STAR\nsleep 50\nputd 2 1000000\n"
                                             "sleep 50\nputd 1 1500000\n"
                                             "expect STAR\nsleep 50\nsend TOUT\\r\\n\n";
    Emulator({"--com", "9", "--script", dir.Join("script.txt")});
    const std::string out = dir.Join("timeout.csv");
    Outcome m = Cli({"measure", "--port", "9", "--auto", "--jumps", "3", "--out", out});
    EXPECT_EQ(m.status, 1) << m.err;
    EXPECT_NE(m.err.find("タイムアウトが発生しました。"), std::string::npos) << m.err;
    Outcome s = Cli({"show", out});
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Lines(s.out)[1], "1,1.000,1.500,0.500,30.656,");
}

// Killed outright after two jumps of five: the next measure moves them into
// the recovered folder first; killed again, recover writes them out.
TEST_F(CommandLine, AKilledRunLosesNoJump) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-400"});
    auto killAfterTwo = [](pid_t pid, const Outcome& so) {
        if (std::count(so.out.begin(), so.out.end(), '\n') >= 2) kill(pid, SIGKILL);
    };
    const std::string out = dir.Join("never.csv");
    Outcome first =
        Cli({"measure", "--port", "9", "--auto", "--jumps", "5", "--quiet", "--out", out}, "",
            killAfterTwo);
    EXPECT_EQ(first.status, -1);  // killed
    const std::vector<std::string> measured = Slice(first.out, 0, 2);
    EXPECT_NE(access(out.c_str(), F_OK), 0);
    WaitPortFree();

    Outcome next = Cli({"measure", "--port", "9", "--quiet"}, "q\n");
    EXPECT_EQ(next.status, 0) << next.err;
    const std::smatch moved = [&] {
        std::smatch m;
        static const std::regex re(
            "（2 回）を次のファイルに移しました。 (\\S+recovered/\\S+\\.csv)");
        std::regex_search(next.err, m, re);
        return m;
    }();
    ASSERT_EQ(moved.size(), 2u) << next.err;
    Outcome shown = Cli({"show", moved[1].str()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(Slice(shown.out, 1, 2), measured);

    Outcome again =
        Cli({"measure", "--port", "9", "--auto", "--jumps", "5", "--quiet"}, "", killAfterTwo);
    const std::vector<std::string> second = Slice(again.out, 0, 2);
    WaitPortFree();
    const std::string recovered = dir.Join("recovered.csv");
    Outcome r = Cli({"recover", "--out", recovered});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), std::vector<std::string>{recovered});
    shown = Cli({"show", recovered});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(Slice(shown.out, 1, 2), second);
    Outcome nothing = Cli({"recover"});
    EXPECT_EQ(nothing.status, 0);
    EXPECT_NE(nothing.err.find("復元する計測結果はありません。"), std::string::npos) << nothing.err;
}

// A drop-jump run killed outright after two jumps: recover gives them back
// as a drop jump — its type and box height, and each jump's landing from
// the box, so show prints the same contact and RSI as the run did.
TEST_F(CommandLine, AKilledDropJumpRunKeepsItsLandingsFromTheBox) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "350-450", "--drop-contact", "200-300"});
    Outcome killed = Cli({"measure", "--port", "9", "--auto", "--type", "dj", "--drop", "30", "--jumps", "5",
                          "--quiet"},
                         "", [](pid_t pid, const Outcome& so) {
                             if (std::count(so.out.begin(), so.out.end(), '\n') >= 4) kill(pid, SIGKILL);
                         });
    EXPECT_EQ(killed.status, -1);
    const std::vector<std::string> measured = Lines(killed.out);
    ASSERT_GE(measured.size(), 4u);
    WaitPortFree();
    const std::string recovered = dir.Join("recovered.csv");
    Outcome r = Cli({"recover", "--out", recovered});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Slurp(recovered).find("\r\n!brumo:type=dj\r\n!brumo:drop=30\r\n!brumo:drops="), std::string::npos);
    const std::vector<std::string> shown = Lines(Cli({"show", recovered}).out);
    ASSERT_GE(shown.size(), 5u);
    for (size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(shown[i + 1], measured[i]) << i;
        ASSERT_EQ(shown[i + 2].rfind("!drop,", 0), 0u) << shown[i + 2];
        EXPECT_NEAR(std::stod(shown[i + 2].substr(6)), std::stod(measured[i + 1].substr(6)), 0.0025) << i;
    }
}

// The folder of --out goes away during the run: the save fails, the message
// says the jumps are kept and how to get them, and recover gets them all.
TEST_F(CommandLine, AFailedFinalSaveKeepsTheJumps) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-400"});
    dir.MakeDirs("gone");
    const std::string out = dir.Join("gone/result.csv");
    bool removed = false;
    Outcome m = Cli({"measure", "--port", "9", "--auto", "--jumps", "3", "--quiet", "--out", out},
                    "", [&](pid_t, const Outcome& so) {
                        if (!removed && !so.out.empty())
                            removed = rmdir(dir.Join("gone").c_str()) == 0;
                    });
    ASSERT_TRUE(removed);
    EXPECT_EQ(m.status, 1);
    EXPECT_NE(m.err.find("がオープンできません。"), std::string::npos) << m.err;
    EXPECT_NE(m.err.find(" [-1006]\n"), std::string::npos) << m.err;
    EXPECT_NE(m.err.find("計測した 3 回の跳躍は記録に残っています"), std::string::npos) << m.err;
    EXPECT_NE(m.err.find("brumotimer-cli recover"), std::string::npos) << m.err;
    Outcome r = Cli({"recover", "--out", dir.Join("kept")});
    ASSERT_EQ(r.status, 0) << r.err;
    Outcome shown = Cli({"show", dir.Join("kept.csv")});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(Slice(shown.out, 1, 3), Slice(m.out, 0, 3));
}

// Ctrl+C while the overwrite question after a device time-out waits for its
// answer ends the question and the run, with the jump written.
TEST_F(CommandLine, CtrlCEndsAQuestionToo) {
    std::ofstream(dir.Join("script.txt")) << "expect STAR\nsleep 50\nputd 2 1000000\n"
                                             "sleep 50\nputd 1 1500000\n"
                                             "expect STAR\nsleep 50\nsend TOUT\\r\\n\n";
    Emulator({"--com", "9", "--script", dir.Join("script.txt")});
    const std::string out = dir.Join("asked.csv");
    int step = 0;
    Outcome m = Cli(
        {"measure", "--port", "9", "--jumps", "3", "--quiet", "--out", out}, "\n",
        [&](pid_t pid, const Outcome& so) {
            if (step == 0 && !so.out.empty()) {
                step = write(liveStdin, "\n", 1) == 1 ? 1 : 99;  // arm jump 2
            } else if (step == 1 && so.err.find("タイムアウト") != std::string::npos) {
                step = write(liveStdin, "\n", 1) == 1 ? 2 : 99;  // next: the question
            } else if (step == 2 && so.err.find("[y/N]") != std::string::npos) {
                kill(pid, SIGINT);
                step = 3;
            }
        },
        true);
    EXPECT_EQ(step, 3) << m.err;
    EXPECT_EQ(m.status, 1) << m.err;
    EXPECT_EQ(Cli({"show", out}).status, 0);
}

// The demo's settings are made once, by the station's own code, and then
// left as the user changed them.
TEST_F(CommandLine, DemoSettingsAreMadeOnceAndThenLeftAlone) {
    Outcome made = Cli({"demo-settings", "--port", "9"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string ini = dir.Join("qelmira/BrumoTimer/BrumoTimer.ini");
    EXPECT_EQ(Lines(made.out), std::vector<std::string>{ini});
    EXPECT_TRUE(made.err.empty()) << made.err;  // no first-start message
    const std::string bytes = Slurp(ini);
    for (const char* entry : {"ポート番号:9\r\n", "被験者名:山田 太郎\r\n", "測定回数:5\r\n"}) {
        EXPECT_NE(bytes.find(Cp932::Bytes(entry)), std::string::npos) << entry;
    }
    std::ofstream(ini, std::ios::app) << "!changed\r\n";
    Outcome again = Cli({"demo-settings", "--port", "3"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Slurp(ini), bytes + "!changed\r\n");
}

// --out never replaces a file unasked; --force does.
TEST_F(CommandLine, AnExistingOutFileIsReplacedOnlyWithForce) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-400"});
    const std::string out = dir.Join("taken.csv");
    std::ofstream(out) << "precious";
    Outcome refused = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--out", out});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("既にあります。置き換えるには --force"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("次計測"), std::string::npos) << refused.err;
    EXPECT_EQ(Slurp(out), "precious");
    Outcome forced = Cli(
        {"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--force", "--out", out});
    EXPECT_EQ(forced.status, 0) << forced.err;
    Outcome shown = Cli({"show", out});
    EXPECT_EQ(shown.status, 0) << shown.err;
}

// As an ordinary account with a data folder it may not write: said once, and
// the series is measured and written all the same.
TEST_F(CommandLine, AReadOnlyDataFolderIsSaidOnceAndTheRunGoesOn) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-400"});
    Outcome made = Cli({"measure", "--port", "9"}, "q\n");  // makes the settings file
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string data = dir.Join("qelmira/BrumoTimer");
    std::remove((data + "/series.journal").c_str());
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);
    const std::string out = dir.Join("ro.csv");
    Outcome m = Cli({"measure", "--port", "9", "--auto", "--jumps", "2", "--quiet", "--out", out});
    chmod(data.c_str(), 0755);
    EXPECT_EQ(m.status, 0) << m.err;
    const std::string said =
        "計測の記録ファイル (" + data + "/series.journal) がオープンできません。";
    const size_t at = m.err.find(said);
    EXPECT_NE(at, std::string::npos) << m.err;
    EXPECT_EQ(m.err.find(said, at + 1), std::string::npos) << m.err;
    EXPECT_EQ(Lines(m.out).size(), 2u + 8u);  // two jumps, then the statistics
    EXPECT_EQ(Cli({"show", out}).status, 0);
}

TEST_F(CommandLine, AMatchingPortWithoutAccessIsNamed) {
    if (geteuid() == 0) GTEST_SKIP() << "root opens any device node";
    Emulator({"--com", "9"});
    const std::string link = dir.Join("qelmira/BrumoTimer/ports/COM9");
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    ASSERT_EQ(chmod(target, 0), 0);
    Outcome found = Cli({"find"});
    EXPECT_EQ(found.status, 1);
    EXPECT_NE(found.err.find("COM9 (" + link + ")"), std::string::npos) << found.err;
    EXPECT_NE(found.err.find("dialout"), std::string::npos) << found.err;
}

// A journal with a damaged line in the middle: recover writes every jump
// that still pairs (the old reader cut the journal back to the damage and
// erased the jumps after it), names the damaged line and keeps the original
// beside the file it wrote.
TEST_F(CommandLine, RecoverKeepsEverythingThatCanBeRecovered) {
    const std::string data = dir.Join("qelmira/BrumoTimer/");
    ResultSet s;
    s.startTime = {26, 12, 17, 9, 0, 0};
    s.subjectNumber = s.trialNumber = 1;
    s.subjectWeightKg = 60.0f;
    std::string bytes = JournalFormat::Line(JournalFormat::Start(s, SeriesTerms{5, 200}));
    const uint32_t instants[] = {1000000, 1500000, 2000000, 2600000, 3000000,
                                 3550000, 4000000, 4700000, 5000000, 5400000};
    for (size_t i = 0; i < 10; ++i) {
        if (i == 2) bytes += "T 2 20000\xff #00000000\n";  // damaged
        bytes += JournalFormat::Line(JournalFormat::Instant(i, instants[i]));
    }
    dir.Write("qelmira/BrumoTimer/series.journal", bytes);
    const std::string out = dir.Join("back.csv");
    Outcome r = Cli({"recover", "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("（5 回）を次のファイルに移しました。"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("4 行目"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(dir.Join("back.journal")), bytes);
    ResultSet back;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(out, back, code)) << code;
    EXPECT_EQ(back.instants, std::vector<uint32_t>(std::begin(instants), std::end(instants)));
    // Filed: nothing is offered again.
    Outcome again = Cli({"recover"});
    EXPECT_NE(again.err.find("復元する計測結果はありません"), std::string::npos) << again.err;
}

// A journal that is a link is never followed: recover refuses it by name and
// the file behind it keeps every byte.
TEST_F(CommandLine, RecoverNeverFollowsALink) {
    dir.Write("mine.txt", "a file of the user's\n");
    dir.Link("qelmira/BrumoTimer/series.journal", dir.Join("mine.txt"));
    Outcome r = Cli({"recover"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("シンボリックリンク"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(dir.Join("mine.txt")), "a file of the user's\n");
}

// A journal the account may only read is recovered all the same.
TEST_F(CommandLine, RecoverReadsAJournalItCannotWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    ResultSet s;
    s.startTime = {26, 12, 17, 9, 0, 0};
    s.subjectNumber = s.trialNumber = 1;
    s.subjectWeightKg = 60.0f;
    std::string bytes = JournalFormat::Line(JournalFormat::Start(s, SeriesTerms{5, 200})) +
                        JournalFormat::Line(JournalFormat::Instant(0, 1000000)) +
                        JournalFormat::Line(JournalFormat::Instant(1, 1500000));
    dir.Write("qelmira/BrumoTimer/series.journal", bytes);
    ASSERT_EQ(chmod(dir.Join("qelmira/BrumoTimer/series.journal").c_str(), 0444), 0);
    Outcome r = Cli({"recover", "--out", dir.Join("ro.csv")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("（1 回）を次のファイルに移しました。"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("計測はできますが"), std::string::npos) << r.err;
}

// A reader that goes away (| head -2) does not kill the run: the file is
// written and the status is the write error's.
TEST_F(CommandLine, AClosedPipeStillWritesTheFile) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string out = dir.Join("piped.csv");
    int outPipe[2], errFd = open("/dev/null", O_WRONLY), inFd = open("/dev/null", O_RDONLY);
    ASSERT_EQ(pipe2(outPipe, O_CLOEXEC), 0);  // the child keeps no read end of its own
    const pid_t pid = Spawn(
        {BRUMO_CLI, "measure", "--port", "9", "--auto", "--jumps", "6", "--quiet", "--out", out},
        inFd, outPipe[1], errFd);
    close(outPipe[1]);
    close(errFd);
    close(inFd);
    std::string got;
    char c = 0;
    for (int lines = 0; lines < 2 && read(outPipe[0], &c, 1) == 1;) {
        got += c;
        if (c == '\n') ++lines;
    }
    close(outPipe[0]);  // as head does after two lines
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    ResultSet written;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(out, written, code)) << code;
    EXPECT_GE(written.GetJumpCount(), 2u);
}

// A device that refuses to start (NG to STAR) ends an unattended run with
// status 1 instead of a wait for ever.
TEST_F(CommandLine, ARefusedStartEndsAnAutomaticRun) {
    dir.Write("refuse.txt",
              "expect PREP\nsleep 50\nanswers off\nexpect STAR\nsend OK\\r\\nNG\\r\\n\n");
    Emulator({"--com", "9", "--script", dir.Join("refuse.txt")});
    Outcome m = Cli({"measure", "--port", "9", "--auto", "--jumps", "2"});
    EXPECT_EQ(m.status, 1) << m.err;
    EXPECT_NE(m.err.find("NG"), std::string::npos) << m.err;
}

// Unattended, a flight not taken as a jump (an unweighting blip, a flight
// above the limit, a rebound athlete stepping off) sends nothing: the device
// is still capturing, and the next take-off it reports is the series' next
// jump. Each arming is one STAR, counted from the emulator's log; a device
// that answers nothing at all ends the run within --give-up seconds.
TEST_F(CommandLine, AnAutomaticRunSendsNothingAfterAGivenUpFlightAndNeverWaitsForEver) {
    // After the opening's given-up flight the device goes on capturing: the
    // first jump comes without a new STAR, the second after one.
    const std::string jumps =
        "sleep 100\nputd 2 20000000\nputd 1 20400000\n"
        "expect STAR\nsleep 20\nputd 2 30000000\nputd 1 30400000\n";
    struct Case {
        const char* what;
        std::string opening;
        std::vector<std::string> options;
        size_t stars;  // armings the run sends: the first and one after each jump but the last
    };
    const std::vector<Case> cases = {
        {"a flight above the limit", "expect STAR\nsleep 20\nputd 2 1000000\nputd 1 13000000\n", {}, 2},
        {"a rebound athlete stepping off",
         "expect STAR\nsleep 20\nputd 2 1000000\nputd 1 3000000\n",
         {"--rebound"}, 2},
        {"two unweighting blips",
         "expect STAR\nsleep 20\nputd 2 1000000\nputd 1 1100000\n"
         "sleep 50\nputd 2 1500000\nputd 1 1580000\n", {}, 2},
    };
    for (const Case& c : cases) {
        dir.Write("script.txt", "expect PREP\n" + c.opening + jumps);
        const std::string log = dir.Join("emulator.log");
        Emulator({"--com", "9", "--verbose", "--script", dir.Join("script.txt")}, log);
        std::vector<std::string> args = {"measure", "--port", "9", "--auto", "--jumps", "2",
                                         "--quiet", "--give-up", "5"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto started = std::chrono::steady_clock::now();
        Outcome m = Cli(args);
        EXPECT_EQ(m.status, 0) << c.what << ": " << m.err;
        std::vector<std::string> lines = Lines(m.out);
        std::erase_if(lines, [](const std::string& l) { return l.rfind('!', 0) == 0; });
        ASSERT_GE(lines.size(), 2u) << c.what;
        EXPECT_EQ(lines[0].rfind("1,20.000,20.400,", 0), 0u) << c.what << ": " << m.out;
        EXPECT_EQ(lines[1].rfind("2,30.000,30.400,", 0), 0u) << c.what << ": " << m.out;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << c.what;
        for (pid_t pid : background) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        background.clear();
        const std::string sent = Slurp(log);
        size_t stars = 0;
        for (size_t at = sent.find("<< STAR"); at != std::string::npos; at = sent.find("<< STAR", at + 1)) {
            ++stars;
        }
        EXPECT_EQ(stars, c.stars) << c.what << ":\n" << sent;
    }
    // A STAR no one answers: the run ends, status 1, said.
    dir.Write("mute.txt", "expect PREP\nsleep 50\nanswers off\nexpect STAR\nsleep 60000\n");
    Emulator({"--com", "9", "--script", dir.Join("mute.txt")});
    Outcome mute = Cli({"measure", "--port", "9", "--auto", "--jumps", "2", "--give-up", "2"});
    EXPECT_EQ(mute.status, 1) << mute.err;
    EXPECT_NE(mute.err.find("装置から 2 秒応答がないため、計測を終えます。"), std::string::npos)
        << mute.err;
}

// Another library's log ("-wal") copied beside ours, as a crashed station
// of that library left it (its connection, held by Python's own sqlite3,
// still open when it is copied): a reading command prints our athletes and
// says by name where it set the log aside; a recording run and `check`
// after it find the library sound, SQLite's own integrity check too.
TEST_F(CommandLine, AForeignLogBesideTheLibraryIsSetAsideAndSaid) {
    auto series = [](uint32_t subject, const char* name) {
        ResultSet s;
        s.startTime = {26, 12, 15, 9, 0, static_cast<uint8_t>(subject)};
        s.subjectNumber = subject;
        s.subjectName = Cp932::Bytes(name);
        s.subjectWeightKg = 60.0f;
        s.trialNumber = 1;
        s.instants = {1000000, 1400000 + 1000 * subject};
        return s;
    };
    int32_t code = 0;
    for (const auto& [folder, subject, name] :
         std::vector<std::tuple<std::string, uint32_t, const char*>>{{"ours", 1, "Taro"}, {"theirs", 2, "Other"}, {"later", 3, "Later"}}) {
        dir.MakeDirs(folder);
        ASSERT_TRUE(CBrumoResultIo::Save(dir.Join(folder + "/s.csv"), series(subject, name), code));
    }
    const std::string ours = dir.Join("lib.sqlite"), theirs = dir.Join("other.sqlite");
    ASSERT_EQ(Cli({"library", "--library", ours, "import", dir.Join("ours")}).status, 0);
    ASSERT_EQ(Cli({"library", "--library", theirs, "import", dir.Join("theirs")}).status, 0);
    const std::string copy =
        "import shutil, sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "c.execute(\"UPDATE athletes SET name = 'Renamed' WHERE subject_number = 2\")\n"
        "c.commit()\n"
        "shutil.copyfile(sys.argv[1] + '-wal', sys.argv[2] + '-wal')\n";
    dir.Write("copy.py", copy);
    const test::ProgramRun copied = test::RunProgram({"/usr/bin/python3", dir.Join("copy.py"), theirs, ours}, 30s);
    ASSERT_EQ(copied.status, 0) << copied.err;
    const Outcome athletes = Cli({"library", "--library", ours, "athletes"});
    ASSERT_EQ(athletes.status, 0) << athletes.err;
    EXPECT_EQ(athletes.out.rfind("1\tTaro\t", 0), 0u) << athletes.out;
    EXPECT_EQ(Lines(athletes.out).size(), 1u) << athletes.out;
    EXPECT_NE(athletes.err.find(ours + "-wal"), std::string::npos) << athletes.err;
    EXPECT_NE(athletes.err.find(ours + "-wal.set-aside-"), std::string::npos) << athletes.err;
    ASSERT_EQ(Cli({"library", "--library", ours, "import", dir.Join("later")}).status, 0);
    const Outcome check = Cli({"library", "--library", ours, "check"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out.find("integrity"), std::string::npos) << check.out;
    dir.Write("integrity.py", "import sqlite3, sys\nprint(sqlite3.connect(sys.argv[1]).execute('PRAGMA integrity_check').fetchone()[0])\n");
    const test::ProgramRun sqlite = test::RunProgram({"/usr/bin/python3", dir.Join("integrity.py"), ours}, 30s);
    EXPECT_EQ(sqlite.out, "ok\n") << sqlite.err;
}

// Result files imported into the library: each series once (a copy of a
// file is the same series), a file that does not load listed and skipped; a
// second import adds nothing; history and athletes read it back in the
// formats programs read.
TEST_F(CommandLine, LibraryImportHistoryAndAthletes) {
    auto series = [](uint8_t day, uint32_t landing) {
        ResultSet s;
        s.startTime = {26, 12, day, 9, 0, 0};
        s.subjectNumber = 3;
        s.subjectName = Cp932::Bytes("山田 太郎");
        s.subjectWeightKg = 61.5f;
        s.trialNumber = 1;
        s.instants = {1000000, landing};
        return s;
    };
    int32_t code = 0;
    dir.MakeDirs("results/a");
    dir.MakeDirs("results/b");
    ASSERT_TRUE(CBrumoResultIo::Save(dir.Join("results/a/one.csv"), series(15, 1500000), code));
    ASSERT_TRUE(
        CBrumoResultIo::Save(dir.Join("results/b/one-copy.csv"), series(15, 1500000), code));
    ASSERT_TRUE(CBrumoResultIo::Save(dir.Join("results/b/two.CSV"), series(16, 1600000), code));
    dir.Write("results/b/broken.csv", "#V1.00.01\r\nnot a result\r\n");
    const std::string library = dir.Join("lib.sqlite");
    Outcome first = Cli({"library", "--library", library, "import", dir.Join("results")});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "2\t1\t1\n");
    EXPECT_NE(first.err.find("broken.csv"), std::string::npos) << first.err;
    Outcome again = Cli({"library", "--library", library, "import", dir.Join("results")});
    EXPECT_EQ(again.out, "0\t3\t1\n") << again.err;
    Outcome csv =
        Cli({"library", "--library", library, "history", "--subject", "3", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> lines = Lines(csv.out);
    ASSERT_EQ(lines.size(), 3u) << csv.out;
    EXPECT_EQ(lines[0], "date,trial,jumps,mean_height_cm,best_height_cm,weight_kg");
    EXPECT_EQ(lines[1].rfind("2026-12-16,1,1,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("2026-12-15,1,1,", 0), 0u) << lines[2];
    Outcome json =
        Cli({"library", "--library", library, "history", "--subject", "3", "--format=json"});
    EXPECT_EQ(json.out.front(), '[');
    EXPECT_NE(json.out.find("\"date\":\"2026-12-16\""), std::string::npos) << json.out;
    setenv("BRUMO_LIBRARY", library.c_str(), 1);  // the environment names it too
    Outcome athletes = Cli({"library", "athletes"});
    unsetenv("BRUMO_LIBRARY");
    EXPECT_EQ(athletes.out, "3\t山田 太郎\t61.50\t2\t2026-12-16\n") << athletes.err;
    Outcome usage = Cli({"library", "history"});
    EXPECT_EQ(usage.status, 2);
    // The trend as the history window draws it, without a display.
    const std::string png = dir.Join("trend.png");
    Outcome chart = Cli({"library", "--library", library, "chart", "--subject", "3", "--png", png,
                         "--size", "640x360"});
    EXPECT_EQ(chart.status, 0) << chart.err;
    const std::string picture = Slurp(png);
    ASSERT_GT(picture.size(), 24u);
    EXPECT_EQ(picture.substr(1, 3), "PNG");
    EXPECT_EQ(picture.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x68", 8));  // 640 x 360
    EXPECT_EQ(
        Cli({"library", "--library", library, "chart", "--subject", "4", "--png", png}).status, 1);
    // A copy carried to another station merges there, each series once.
    const std::string copy = dir.Join("carried.sqlite");
    EXPECT_EQ(Cli({"library", "--library", library, "export", copy}).status, 0);
    Outcome merged = Cli({"library", "--library", dir.Join("station2.sqlite"), "merge", copy});
    EXPECT_EQ(merged.out, "2\n") << merged.err;
    EXPECT_EQ(Cli({"library", "--library", dir.Join("station2.sqlite"), "merge", copy}).out, "0\n");
    // check: every recorded file there and unchanged, until one is not.
    EXPECT_EQ(Cli({"library", "--library", library, "check"}).status, 0);
    std::remove(dir.Join("results/b/two.CSV").c_str());
    std::ofstream(dir.Join("results/a/one.csv"), std::ios::app) << "\r\n";
    Outcome check = Cli({"library", "--library", library, "check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("missing\t" + dir.Join("results/b/two.CSV")), std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("changed\t" + dir.Join("results/a/one.csv")), std::string::npos);
}

// The search finds a name as it is typed (here without its accent and
// apostrophe, and by a reading given on the command line); a subject the
// library does not know is said with status 1.
TEST_F(CommandLine, AthletesAreFoundAsTypedAndAnUnknownOneIsSaid) {
    auto save = [&](uint32_t subject, const char* whole, const char* file) {
        ResultSet s;
        s.startTime = {26, 12, 15, 9, 0, 0};
        s.subjectNumber = subject;
        PersonName::Take(whole, s.subjectName, s.personName);
        s.subjectWeightKg = 60.0f;
        s.trialNumber = 1;
        s.instants = {1000000, 1500000};
        int32_t code = 0;
        ASSERT_TRUE(CBrumoResultIo::Save(dir.Join(file), s, code));
    };
    dir.MakeDirs("results");
    save(3, "Zoë O'Brien", "results/a.csv");
    save(5, "佐藤 花子", "results/b.csv");
    const std::string library = dir.Join("lib.sqlite");
    ASSERT_EQ(Cli({"library", "--library", library, "import", dir.Join("results")}).status, 0);
    EXPECT_EQ(Cli({"library", "--library", library, "athletes", "--reading", "5", "さとう はなこ"})
                  .status,
              0);
    const std::pair<const char*, const char*> searches[] = {
        {"zoe obrien", "3\t"}, {"ｻﾄｳ", "5\t"}, {"nobody", ""}};
    for (const auto& [typed, found] : searches) {
        Outcome o = Cli({"library", "--library", library, "athletes", "--search", typed});
        EXPECT_EQ(o.out.substr(0, 2), found) << typed << ": " << o.out << o.err;
    }
    for (const std::vector<std::string>& unknown :
         {std::vector<std::string>{"history", "--subject", "99"},
          std::vector<std::string>{"athletes", "--reading", "99", "x"}}) {
        std::vector<std::string> args = {"library", "--library", library};
        args.insert(args.end(), unknown.begin(), unknown.end());
        Outcome o = Cli(args);
        EXPECT_EQ(o.status, 1) << unknown[0];
        EXPECT_NE(o.err.find("knows no subject 99"), std::string::npos) << o.err;
    }
}

// One height per jump: the file's data lines, what show reads back from
// the file and the library's record of the live series are the same
// jump (the device's microseconds, not the file's milliseconds).
TEST_F(CommandLine, AJumpHasOneHeightWhateverReadsIt) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-600"});
    dir.MakeDirs("results");
    const std::string file = dir.Join("results/series.csv");
    const std::string library = dir.Join("lib.sqlite");
    Outcome m = Cli({"measure", "--port", "9", "--auto", "--jumps", "12", "--quiet", "--out", file,
                     "--library", library});
    ASSERT_EQ(m.status, 0) << m.err;
    std::vector<std::string> inFile;
    for (const std::string& l : Lines(Slurp(file))) {
        if (!l.empty() && l[0] >= '1' && l[0] <= '9' && l.find(',') < 3) {
            inFile.push_back(l.substr(0, l.size() - 1));  // without the CR
        }
    }
    ASSERT_EQ(inFile.size(), 12u);
    std::vector<std::string> shown = Lines(Cli({"show", file}).out);
    shown.erase(shown.begin());  // the subject's line
    shown.resize(12);
    EXPECT_EQ(shown, inFile);
    // The live record and the file are one series to the library.
    EXPECT_EQ(Cli({"library", "--library", library, "import", dir.Join("results")}).out,
              "0\t1\t0\n");
}

// The reading commands never make a library where there is none.
// Groups of the library's athletes: made by adding, listed, their members
// by number; an unknown number changes nothing and is said; a wrong word is
// a usage error.
TEST_F(CommandLine, LibraryGroupsHoldItsAthletes) {
    const std::string library = dir.Join("lib.sqlite");
    dir.MakeDirs("results");
    SaveSeries("results/3.csv", 3, "山田 太郎");
    SaveSeries("results/4.csv", 4, "跳躍 花子");
    ASSERT_EQ(Cli({"library", "--library", library, "import", dir.Join("results")}).status, 0);
    auto group = [&](std::vector<std::string> words) {
        words.insert(words.begin(), {"library", "--library", library, "group"});
        return Cli(words);
    };
    EXPECT_EQ(group({"add", "U18", "3", "4"}).status, 0);
    Outcome unknown = group({"add", "U18", "99"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("99"), std::string::npos) << unknown.err;
    EXPECT_EQ(group({"list"}).out, "U18\t2\n");
    EXPECT_EQ(group({"members", "U18"}).out, "3\t山田 太郎\t61.50\n4\t跳躍 花子\t61.50\n");
    EXPECT_EQ(group({"remove", "U18", "3"}).status, 0);
    EXPECT_EQ(group({"members", "U18"}).out, "4\t跳躍 花子\t61.50\n");
    EXPECT_EQ(group({"remove", "U18"}).status, 0);
    EXPECT_EQ(group({"members", "U18"}).status, 1);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"rename", "U18"}, {"add", "U18"}, {"add", "U18", "x"}, {"list", "more"}}) {
        EXPECT_EQ(group(wrong).status, 2) << wrong[0];
    }
}

// A testing day's sessions: started for a group or a list of the library's
// athletes, listed newest first, their series shown; what is wrong is said.
TEST_F(CommandLine, SessionsAreStartedListedAndShown) {
    const std::string library = dir.Join("lib.sqlite");
    dir.MakeDirs("results");
    SaveSeries("results/3.csv", 3, "山田 太郎");
    ASSERT_EQ(Cli({"library", "--library", library, "import", dir.Join("results")}).status, 0);
    ASSERT_EQ(Cli({"library", "--library", library, "group", "add", "U18", "3"}).status, 0);
    auto session = [&](std::vector<std::string> words) {
        words.insert(words.begin(), {"session", "--library", library});
        return Cli(words);
    };
    const Outcome grouped = session({"start", "--group", "U18", "--date", "2026-12-10", "--notes", "週 1 回"});
    ASSERT_EQ(grouped.status, 0) << grouped.err;
    const std::string id = Lines(grouped.out).at(0);
    const Outcome listed = session({"start", "--subjects", "3", "--date", "2026-12-17", "--type", "rj", "--jumps", "10"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::vector<std::string> all = Lines(session({"list"}).out);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], Lines(listed.out).at(0) + "\t2026-12-17\t3\trj\t10\t");
    EXPECT_EQ(all[1], id + "\t2026-12-10\tU18\tcmj\t3\t週 1 回");
    const Outcome shown = session({"show", id});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "3\t山田 太郎\t0\t-\t-\t-\t-\t\n");  // the roster, nothing measured yet
    EXPECT_EQ(session({"show", "no-such-id"}).status, 1);
    const Outcome unknown = session({"start", "--subjects", "3,99"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("99"), std::string::npos) << unknown.err;
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"start"}, {"start", "--group", "U18", "--subjects", "3"},
          {"start", "--subjects", "3,x"}, {"start", "--group", "U18", "--type", "hop"},
          {"start", "--group", "U18", "--date", "17.12.2026"}, {"show"}, {"stop"}}) {
        EXPECT_EQ(session(wrong).status, 2) << wrong.back();
    }
}

// Series measured in a session belong to it: its leaderboard ranks them, its
// report (read back by pdftotext) and its spreadsheet (by openpyxl) hold them.
TEST_F(CommandLine, ASessionsSeriesMakeItsBoardReportAndSpreadsheet) {
    Emulator({"--com", "9", "--wait", "50-100", "--flight", "300-550", "--seed", "4"});
    const std::string library = dir.Join("lib.sqlite");
    for (const char* n : {"1", "2"}) {
        ASSERT_EQ(Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--subject", n, "--name",
                       std::string("選手 ") + n, "--weight", "60", "--out", dir.Join(std::string("p") + n + ".csv"),
                       "--library", library})
                      .status,
                  0);
    }
    const Outcome started = Cli({"session", "--library", library, "start", "--subjects", "2,1"});
    ASSERT_EQ(started.status, 0) << started.err;
    const std::string id = Lines(started.out).at(0);
    for (const char* n : {"2", "1"}) {
        const Outcome m = Cli({"measure", "--port", "9", "--auto", "--jumps", "3", "--subject", n, "--trial", "2",
                               "--out", dir.Join(std::string("s") + n + ".csv"), "--library", library, "--session", id});
        ASSERT_EQ(m.status, 0) << m.err;
    }
    const std::vector<std::string> board = Lines(Cli({"session", "--library", library, "show", id}).out);
    ASSERT_EQ(board.size(), 2u);
    std::set<std::string> ranks;
    for (size_t i = 0; i < board.size(); ++i) {
        std::vector<std::string> cells;
        std::stringstream in(board[i]);
        for (std::string c; std::getline(in, c, '\t');) cells.push_back(c);
        ASSERT_GE(cells.size(), 6u) << board[i];
        EXPECT_EQ(cells[0], i == 0 ? "2" : "1");  // the session's order
        EXPECT_EQ(cells[2], "3");                 // its own three jumps, not the earlier one
        ranks.insert(cells[5]);
    }
    EXPECT_EQ(ranks, (std::set<std::string>{"1", "2"}));
    const std::string pdf = dir.Join("session.pdf");
    ASSERT_EQ(Cli({"session", "--library", library, "report", id, "--out", pdf}).status, 0);
    const std::string text = test::RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
    for (const char* said : {"テストのセッション", "選手 1", "選手 2", "順位"}) {
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    }
    const std::string xlsx = dir.Join("session.xlsx");
    ASSERT_EQ(Cli({"session", "--library", library, "export", id, "--out", xlsx}).status, 0);
    const test::ProgramRun sheets = test::RunProgram(
        {"/usr/bin/python3", "-c",
         "import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
         "print(len(wb.sheetnames), sorted(r[1] for r in wb.worksheets[0].iter_rows(min_row=2, values_only=True)))",
         xlsx});
    ASSERT_EQ(sheets.status, 0) << sheets.err;  // python3-openpyxl comes with scripts/setup.sh
    EXPECT_EQ(sheets.out, "3 [1, 2]\n");        // the summary and the session's two series
}

TEST_F(CommandLine, ReadingALibraryThatIsNotThereMakesNone) {
    const std::string missing = dir.Join("typo.sqlite");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"athletes"}, {"history", "--subject", "1"}, {"check"}}) {
        std::vector<std::string> command = {"library", "--library", missing};
        command.insert(command.end(), args.begin(), args.end());
        Outcome o = Cli(command);
        EXPECT_EQ(o.status, 1) << args[0];
        EXPECT_NE(o.err.find(missing), std::string::npos) << o.err;
        EXPECT_FALSE(std::ifstream(missing).good()) << args[0];
    }
}

// Stations writing into one library file at once wait for each other
// (its busy time-out) instead of failing with "database is locked".
TEST_F(CommandLine, StationsImportingIntoOneLibraryAtOnceWaitForEachOther) {
    constexpr int kStations = 4, kFiles = 8;
    for (int station = 0; station < kStations; ++station) {
        const std::string folder = "station" + std::to_string(station);
        dir.MakeDirs(folder);
        for (int k = 0; k < kFiles; ++k) {
            ResultSet s;
            s.startTime = {26, 12, static_cast<uint8_t>(1 + k), 9, 0, 0};
            s.subjectNumber = static_cast<uint32_t>(10 + station);
            s.subjectName = "Athlete" + std::to_string(station);
            s.subjectWeightKg = 60.0f;
            s.trialNumber = 1;
            s.instants = {1000000, 1400000u + static_cast<uint32_t>(k) * 1000u};
            int32_t code = 0;
            ASSERT_TRUE(CBrumoResultIo::Save(dir.Join(folder + "/" + std::to_string(k) + ".csv"),
                                             s, code));
        }
    }
    const std::string library = dir.Join("shared.sqlite");
    ASSERT_EQ(Cli({"library", "--library", library, "import", dir.Join("station0")}).status, 0);
    for (int round = 0; round < 3; ++round) {
        std::vector<pid_t> runs;
        std::vector<std::string> errors;
        for (int station = 1; station < kStations; ++station) {
            const std::string err = dir.Join("err" + std::to_string(station));
            errors.push_back(err);
            const int out = open("/dev/null", O_WRONLY);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            runs.push_back(Spawn({BRUMO_CLI, "library", "--library", library, "import",
                                  dir.Join("station" + std::to_string(station))},
                                 out, out, e));
            close(out);
            close(e);
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            int status = 0;
            waitpid(runs[i], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(errors[i]);
        }
    }
    const std::vector<std::string> athletes =
        Lines(Cli({"library", "--library", library, "athletes"}).out);
    EXPECT_EQ(athletes.size(), static_cast<size_t>(kStations));
}

// measure killed right after its save returned: the series is in the
// library, once, also after the next start.
TEST_F(CommandLine, AKilledRunAfterItsSaveLeavesTheSeriesInTheLibraryOnce) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string out = dir.Join("saved.csv");
    const std::string library = dir.Join("lib.sqlite");
    auto killAfterSave = [&](pid_t pid, const Outcome& so_far) {
        if (so_far.err.find(out + "\n") != std::string::npos) kill(pid, SIGKILL);
    };
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--jumps", "2", "--quiet", "--out", out,
                       "--library", library},
                      "", killAfterSave);
    ASSERT_EQ(access(out.c_str(), F_OK), 0) << run.err;
    // The killed run's log holds the series: it is the library's own, so
    // it is replayed, never set aside.
    struct stat log {};
    ASSERT_EQ(stat((library + "-wal").c_str(), &log), 0);
    EXPECT_GT(log.st_size, 0);
    WaitPortFree();
    auto seriesInLibrary = [&] {
        Outcome h = Cli({"library", "--library", library, "history", "--subject", "1"});
        return Lines(h.out).size();
    };
    EXPECT_EQ(seriesInLibrary(), 1u);
    Outcome next = Cli({"measure", "--port", "9", "--quiet", "--library", library}, "q\n");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(seriesInLibrary(), 1u);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(e.path().filename().string().find("set-aside"), std::string::npos) << e.path();
    }
}

// Killed after the series' file and its library record but before the
// journal said "kept" (the journal is written here as that kill leaves it):
// the next start does not offer the saved series again, so no second file
// of it is made.
TEST_F(CommandLine, ASeriesSavedButForTheJournalsMarkIsNotOfferedAgain) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string out = dir.Join("saved.csv"), library = dir.Join("lib.sqlite");
    ASSERT_EQ(Cli({"measure", "--port", "9", "--auto", "--jumps", "2", "--quiet", "--out", out, "--library", library})
                  .status,
              0);
    ResultSet saved;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(out, saved, code)) << code;
    std::string bytes = JournalFormat::Line(JournalFormat::Start(saved, SeriesTerms{2, 200}));
    for (size_t i = 0; i < saved.instants.size(); ++i) bytes += JournalFormat::Line(JournalFormat::Instant(i, saved.instants[i]));
    dir.Write("qelmira/BrumoTimer/series.journal", bytes);
    WaitPortFree();
    const Outcome next = Cli({"measure", "--port", "9", "--quiet", "--library", library}, "q\n");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err.find("recovered"), std::string::npos) << next.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Join("qelmira/BrumoTimer/recovered")) &&
                 !std::filesystem::is_empty(dir.Join("qelmira/BrumoTimer/recovered")));
    EXPECT_EQ(Lines(Cli({"library", "--library", library, "history", "--subject", "1"}).out).size(), 1u);
    // A series the library does not hold is still offered: filed, and said.
    std::filesystem::remove(out);
    dir.Write("qelmira/BrumoTimer/series.journal", bytes);
    WaitPortFree();
    const Outcome unsaved = Cli({"measure", "--port", "9", "--quiet", "--library", library}, "q\n");
    EXPECT_NE(unsaved.err.find("recovered"), std::string::npos) << unsaved.err;
}

// A library that cannot be used when the file is saved: the save succeeds,
// the library's trouble is said, and the file is recorded at the next start
// that can use it.
TEST_F(CommandLine, ASaveWhileTheLibraryIsBrokenIsRecordedLater) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string library = dir.Join("lib.sqlite");
    dir.Write("lib.sqlite", "not a database\n");
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--jumps", "2", "--quiet", "--out",
                       dir.Join("later.csv"), "--library", library});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("ライブラリのデータベースではありません"), std::string::npos) << run.err;
    EXPECT_NE(Slurp(dir.Join("qelmira/BrumoTimer/library-pending.txt")).find("later.csv"),
              std::string::npos);
    std::remove(library.c_str());
    WaitPortFree();
    Outcome next = Cli({"measure", "--port", "9", "--quiet", "--library", library}, "q\n");
    EXPECT_EQ(next.status, 0) << next.err;
    Outcome h = Cli({"library", "--library", library, "history", "--subject", "1"});
    EXPECT_EQ(Lines(h.out).size(), 1u) << h.err;
    EXPECT_EQ(Slurp(dir.Join("qelmira/BrumoTimer/library-pending.txt")), "");
}

// The list of series waiting for the library names each file by its
// absolute path and the library it was meant for: a start from another
// folder finds the file, and another library does not take it.
TEST_F(CommandLine, ASeriesWaitsForItsOwnLibraryWhereverTheNextStartRuns) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string club = dir.Join("club.sqlite");
    dir.Write("club.sqlite", "not a database\n");
    dir.MakeDirs("monday");
    workFolder = dir.Join("monday");
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--jumps", "2", "--quiet", "--subject",
                       "4", "--name", "Kim", "--out", "relative.csv", "--library", club});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string list = Slurp(dir.Join("qelmira/BrumoTimer/library-pending.txt"));
    EXPECT_NE(list.find(club + "\t" + dir.Join("monday/relative.csv")), std::string::npos) << list;
    std::remove(club.c_str());
    WaitPortFree();
    workFolder = dir.Path();
    // The default library opens first: the series is not its to take.
    EXPECT_EQ(Cli({"measure", "--port", "9", "--quiet"}, "q\n").status, 0);
    EXPECT_TRUE(Lines(Cli({"library", "history", "--subject", "4"}).out).empty());
    WaitPortFree();
    EXPECT_EQ(Cli({"measure", "--port", "9", "--quiet", "--library", club}, "q\n").status, 0);
    EXPECT_EQ(Lines(Cli({"library", "--library", club, "history", "--subject", "4"}).out).size(),
              1u);
    EXPECT_EQ(Slurp(dir.Join("qelmira/BrumoTimer/library-pending.txt")), "");
}

// Neither the library nor the list of waiting series can be written: the
// station says the series is in its file only, where, and how to bring it
// in; the import of that folder does.
TEST_F(CommandLine, ASeriesTheLibraryCannotListIsSaidToBeInItsFileOnly) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string library = dir.Join("lib.sqlite");
    dir.Write("lib.sqlite", "not a database\n");
    // The list cannot be written (a folder in its place: root writes into
    // read-only folders).
    dir.MakeDirs("qelmira/BrumoTimer/library-pending.txt");
    dir.MakeDirs("results");
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--jumps", "2", "--quiet", "--out",
                       dir.Join("results/only.csv"), "--library", library});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("後で記録します"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("結果ファイル " + dir.Join("results/only.csv") + " だけにあります"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("library import " + dir.Join("results")), std::string::npos) << run.err;
    std::remove(library.c_str());
    Outcome import = Cli({"library", "--library", library, "import", dir.Join("results")});
    EXPECT_EQ(import.out, "1\t0\t0\n") << import.err;
}

// measure takes the subject for its run; with the library, the number alone
// brings the name and weight it knows and the next trial.
TEST_F(CommandLine, MeasureTakesTheSubjectAndTheLibraryKnowsIt) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string library = dir.Join("lib.sqlite");
    Outcome first = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject",
                         "3", "--name", "山田 太郎", "--weight", "61.5", "--trial", "2", "--out",
                         dir.Join("first.csv"), "--library", library});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Lines(Cli({"show", dir.Join("first.csv")}).out).at(0),
              "番号：3 山田 太郎 (61.50 kg) 試技番号：2");
    WaitPortFree();
    Outcome second = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet",
                          "--subject", "3", "--out", dir.Join("second.csv"), "--library", library});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Lines(Cli({"show", dir.Join("second.csv")}).out).at(0),
              "番号：3 山田 太郎 (61.50 kg) 試技番号：3");
    for (const char* weight : {"heavy", "0x10", "inf", "", "1000.5"}) {
        Outcome bad = Cli({"measure", "--port", "9", "--weight", weight});
        EXPECT_EQ(bad.status, 2) << weight;
        EXPECT_NE(bad.err.find("--weight"), std::string::npos) << weight;
    }
}

// A run that names no one measures the settings' subject as the library
// knows them: it never renames them "" and 50 kg.
TEST_F(CommandLine, ARunThatNamesNoOneKeepsTheAthleteAsTheLibraryKnowsThem) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string library = dir.Join("lib.sqlite");
    ASSERT_EQ(Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject", "1",
                   "--name", "Kim", "--weight", "70", "--out", dir.Join("a.csv"), "--library",
                   library})
                  .status,
              0);
    WaitPortFree();
    Outcome plain = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--out",
                         dir.Join("b.csv"), "--library", library});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(Lines(Cli({"show", dir.Join("b.csv")}).out).at(0),
              "番号：1 Kim (70.00 kg) 試技番号：2");
    const std::string athletes = Cli({"library", "--library", library, "athletes"}).out;
    EXPECT_EQ(athletes.rfind("1\tKim\t70.00\t2\t", 0), 0u) << athletes;
}

// A number the library does not know, without --name, would be measured
// under the settings' athlete's name and weight: refused before anything
// is armed, as is a session the library does not hold. A library that
// cannot be read takes the number as given and says so.
TEST_F(CommandLine, AnUnknownNumberOrSessionIsRefusedUnlessTheLibraryCannotBeRead) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string library = dir.Join("lib.sqlite");
    ASSERT_EQ(Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject", "1",
                   "--name", "Taro", "--weight", "60", "--out", dir.Join("a.csv"), "--library", library})
                  .status,
              0);
    WaitPortFree();
    const struct {
        const char* what;
        std::vector<std::string> options;
        const char* said;
    } refused[] = {
        {"an unknown number", {"--subject", "99"}, "--subject 99: the library has no athlete"},
        {"an unknown session", {"--session", "no-such-day"}, "--session no-such-day: the library has no such"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet",
                                         "--out", dir.Join("refused.csv"), "--library", library};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome m = Cli(args);
        EXPECT_EQ(m.status, 2) << c.what << ": " << m.err;
        EXPECT_NE(m.err.find(c.said), std::string::npos) << c.what << ": " << m.err;
        EXPECT_EQ(access(dir.Join("refused.csv").c_str(), F_OK), -1) << c.what;
    }
    // Named, the new athlete is measured under its own name.
    ASSERT_EQ(Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject", "99", "--name",
                   "Nine", "--out", dir.Join("b.csv"), "--library", library})
                  .status,
              0);
    EXPECT_EQ(Lines(Cli({"show", dir.Join("b.csv")}).out).at(0).rfind("番号：99 Nine ", 0), 0u);
    WaitPortFree();
    // Not a library: the number as given, said.
    dir.Write("not-a-library.sqlite", "plain text, not a database\n");
    const Outcome unread = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject", "98",
                                "--out", dir.Join("c.csv"), "--library", dir.Join("not-a-library.sqlite")});
    EXPECT_EQ(unread.status, 0) << unread.err;
    EXPECT_NE(unread.err.find("番号 98 を設定ファイルの名前と体重で計測します"), std::string::npos) << unread.err;
    EXPECT_EQ(Lines(Cli({"show", dir.Join("c.csv")}).out).at(0).rfind("番号：98 ", 0), 0u);
}

// A name code page 932 cannot hold: measure says once what the file holds,
// show and the library give the whole name, and the number alone brings it
// back for the next run.
TEST_F(CommandLine, ANameCodePage932CannotHoldIsKeptWhole) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string library = dir.Join("lib.sqlite");
    Outcome first =
        Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject", "4",
             "--name", "Carla Díaz Ñúñez", "--out", dir.Join("first.csv"), "--library", library});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("\"Carla Diaz Nunez\""), std::string::npos) << first.err;
    EXPECT_EQ(Lines(Cli({"show", dir.Join("first.csv")}).out).at(0),
              "番号：4 Carla Díaz Ñúñez (50.00 kg) 試技番号：1");
    EXPECT_EQ(Lines(Cli({"library", "--library", library, "athletes"}).out)
                  .at(0)
                  .rfind("4\tCarla Díaz Ñúñez\t", 0),
              0u);
    WaitPortFree();
    Outcome second = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet",
                          "--subject", "4", "--out", dir.Join("second.csv"), "--library", library});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Lines(Cli({"show", dir.Join("second.csv")}).out).at(0),
              "番号：4 Carla Díaz Ñúñez (50.00 kg) 試技番号：2");
    Outcome broken = Cli({"measure", "--port", "9", "--name", "two\nlines"});
    EXPECT_EQ(broken.status, 2);
}

// --power adds the watts after each data line and after the statistics;
// the data lines stay as they are; a name it does not know is a usage error.
TEST_F(CommandLine, ShowGivesPowerByTheFormulaChosen) {
    const std::string file = std::string(BRUMO_TEST_DATA) + "/result_two_jumps.csv";
    const Outcome plain = Cli({"show", file});
    const Outcome lewis = Cli({"show", file, "--power", "lewis"});
    ASSERT_EQ(lewis.status, 0) << lewis.err;
    std::vector<std::string> without;
    for (const std::string& l : Lines(lewis.out)) {
        if (l.rfind("!power", 0) != 0) without.push_back(l);
    }
    EXPECT_EQ(without, Lines(plain.out));
    const std::vector<std::string> lines = Lines(lewis.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].rfind("!power,", 0), 0u) << lines[2];
    EXPECT_EQ(lines.back().rfind("!power-statistics,", 0), 0u) << lines.back();
    EXPECT_EQ(Cli({"show", file, "--power", "watts"}).status, 2);
}

// measure --rebound against an emulator playing rebound jumps: the data
// lines as always, each followed by the contact time and RJ index (none for
// the first jump); show prints the same for the file written.
TEST_F(CommandLine, ReboundJumpsGiveContactTimesAndTheRjIndex) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "400-450", "--contact", "200-200"});
    const std::string out = dir.Join("rebound.csv");
    Outcome run = Cli(
        {"measure", "--port", "9", "--auto", "--rebound", "--jumps", "4", "--quiet", "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[1], "!contact,-");
    for (int k = 2; k <= 4; ++k) {
        const std::string& contact = lines[2 * k - 1];
        ASSERT_EQ(contact.rfind("!contact,", 0), 0u) << contact;
        const double seconds = std::stod(contact.substr(9));
        EXPECT_NEAR(seconds, 0.200, 0.030)
            << contact;  // the emulator's 200 ms, give or take a poll
        EXPECT_NE(contact.find(",rj,"), std::string::npos);
    }
    // The file keeps the instants to the millisecond: the same lines, the
    // contact times within a millisecond or two.
    Outcome shown = Cli({"show", out});
    const std::vector<std::string> again = Lines(shown.out);
    ASSERT_GE(again.size(), 9u);
    EXPECT_EQ(again[2], "!contact,-");
    for (size_t i = 0; i < 8; i += 2) EXPECT_EQ(again[i + 1], lines[i]) << i;
    for (size_t i = 3; i < 8; i += 2) {
        EXPECT_NEAR(std::stod(again[i + 1].substr(9)), std::stod(lines[i].substr(9)), 0.0025) << i;
    }
}

// measure --type dj against an emulator whose athlete lands from a box
// first: each data line followed by the contact from that landing to the
// take-off and the RSI; the file names its type and box height, show
// prints the same; the type's usage errors end with status 2.
TEST_F(CommandLine, DropJumpsGiveTheContactFromTheBoxAndTheRsi) {
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "400-450", "--drop-contact", "250-250"});
    const std::string out = dir.Join("drop.csv");
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--type", "dj", "--drop", "40", "--jumps", "3",
                       "--quiet", "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 6u);
    for (int k = 1; k <= 3; ++k) {
        const std::string& drop = lines[2 * k - 1];
        ASSERT_EQ(drop.rfind("!drop,", 0), 0u) << drop;
        EXPECT_NEAR(std::stod(drop.substr(6)), 0.250, 0.030) << drop;
        EXPECT_NE(drop.find(",rsi,"), std::string::npos);
    }
    const std::string file = Slurp(out);
    EXPECT_NE(file.find("\r\n!brumo:type=dj\r\n!brumo:drop=40\r\n!brumo:drops="), std::string::npos);
    const std::vector<std::string> again = Lines(Cli({"show", out}).out);
    ASSERT_GE(again.size(), 7u);
    for (size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(again[i + 1], lines[i]) << i;
        EXPECT_NEAR(std::stod(again[i + 2].substr(6)), std::stod(lines[i + 1].substr(6)), 0.0025) << i;
    }
    // The report's jump and statistics tables carry the contact and the RSI.
    const std::string pdf = dir.Join("drop.pdf");
    ASSERT_EQ(Cli({"report", out, "--out", pdf}).status, 0);
    const std::string text = test::RunProgram({"pdftotext", "-layout", pdf, "-"}).out;
    EXPECT_NE(text.find("RSI"), std::string::npos) << text;
    EXPECT_NE(text.find("接地時間"), std::string::npos) << text;
    const std::vector<std::vector<std::string>> refused = {
        {"measure", "--type", "pogo"},
        {"measure", "--type", "dj"},
        {"measure", "--drop", "40"},
        {"measure", "--type", "sj", "--rebound"},
        {"measure", "--type", "dj", "--drop", "0"},
    };
    for (const auto& args : refused) EXPECT_EQ(Cli(args).status, 2) << args[1] << " " << args[2];
}

// measure --type rj-time against an emulator whose athlete rebounds every
// half second: the test ends at its time on the device's clock (the landing
// after it uncounted), then Bosco's power; the file names type and time.
TEST_F(CommandLine, ATimedReboundTestEndsAtItsTimeAndGivesBoscosPower) {
    Emulator({"--com", "9", "--wait", "30-30", "--flight", "300-300", "--contact", "200-200"});
    const std::string out = dir.Join("timed.csv");
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--type", "rj-time", "--seconds", "5", "--jumps", "3",
                       "--quiet", "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    int jumps = 0;
    std::string bosco;
    for (const std::string& line : Lines(run.out)) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ++jumps;
        if (line.rfind("!bosco,", 0) == 0) bosco = line;
    }
    // 0.5 s a jump from the first take-off: the tenth lands at 4.8 s, the
    // eleventh after 5 s (the dialog's or --jumps' count bounds nothing).
    EXPECT_NEAR(jumps, 10, 1) << run.out;
    ASSERT_FALSE(bosco.empty()) << run.out;
    EXPECT_GT(std::stod(bosco.substr(7)), 0.0);
    const std::string file = Slurp(out);
    EXPECT_NE(file.find("\r\n!brumo:mode=rebound\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\n!brumo:type=rj-time\r\n!brumo:seconds=5\r\n"), std::string::npos);
    EXPECT_NE(Cli({"show", out}).out.find(bosco), std::string::npos);
    for (const auto& args : std::vector<std::vector<std::string>>{{"measure", "--type", "rj-time"},
                                                                  {"measure", "--seconds", "10"},
                                                                  {"measure", "--type", "rj-time", "--seconds", "4"}}) {
        EXPECT_EQ(Cli(args).status, 2) << args.back();
    }
}

// A timed test the device ends with a time-out before its time is
// incomplete: status 1 as for any series a time-out cuts, no power line,
// the jumps measured written.
TEST_F(CommandLine, ATimedTestCutByADeviceTimeOutGivesNoPower) {
    dir.Write("cut.txt",
              "expect PREP\nexpect STAR\nsleep 20\nputd 2 1000000\nputd 1 1400000\n"
              "expect STAR\nsleep 20\nputd 2 1600000\nputd 1 2000000\n"
              "expect STAR\nsleep 20\nsend TOUT\\r\\n\n");
    Emulator({"--com", "9", "--script", dir.Join("cut.txt")});
    const std::string out = dir.Join("cut.csv");
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--type", "rj-time", "--seconds", "15", "--quiet",
                       "--out", out});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out.find("!bosco"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2,1.600,2.000,"), std::string::npos) << run.out;
    ResultSet written;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(out, written, code)) << code;
    EXPECT_EQ(written.GetJumpCount(), 2u);
}

// A server that answers may still be slow on a loaded machine (sanitizer
// builds, two suites at once): the cases that do not freeze it wait long.
constexpr const char* kPatient = "--server-wait";

// The club's server stopped mid-morning: three series saved while it is
// down wait in the station's local copy, each save still succeeds, and they
// reach the server once each when it is back.
TEST_F(CommandLine, SeriesSavedWhileTheServerIsDownReachItOnceWhenItIsBack) {
    test::ThrowawayServer server;
    std::string why;
    const std::string uri = server.Start(why);
    if (uri.empty()) GTEST_SKIP() << why;
    // The club's owner sets the library up once; the grants are printed.
    Outcome setUp = Cli({"library", "setup-server", uri});
    ASSERT_EQ(setUp.status, 0) << setUp.err;
    EXPECT_NE(setUp.out.find("CREATE ROLE brumo_station"), std::string::npos) << setUp.out;
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    for (int i = 0; i < 4; ++i) {
        if (i == 1) {
            ASSERT_TRUE(server.Stop());
        }
        const std::string out = dir.Join("s" + std::to_string(i) + ".csv");
        Outcome run =
            Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject", "1",
                 "--name", "山田 太郎", "--out", out, "--library", uri, kPatient, "10"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(access(out.c_str(), F_OK), 0);
        if (i > 0) {
            EXPECT_NE(run.err.find(std::to_string(i) + " series wait for the server"),
                      std::string::npos)
                << run.err;
        }
        WaitPortFree();
    }
    Outcome down = Cli({"library", "--library", uri, kPatient, "10", "sync"});
    EXPECT_EQ(down.status, 1);
    EXPECT_EQ(down.out, "0\t3\n");
    // Asked of the server, answered by the local copy: said, and status 3
    // for scripts; a change of the club's athletes is not made there.
    Outcome local = Cli({"library", "--library", uri, kPatient, "10", "athletes"});
    EXPECT_EQ(local.status, 3) << local.err;
    EXPECT_EQ(local.out.substr(0, 2), "1\t");
    EXPECT_NE(local.err.find("手元の写し"), std::string::npos) << local.err;
    EXPECT_EQ(Cli({"library", "--library", uri, kPatient, "10", "settle", "1", "--keep", "x"}).status, 1);
    ASSERT_TRUE(server.Restart());
    Outcome back = Cli({"library", "--library", uri, kPatient, "10", "sync"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "3\t0\n");
    EXPECT_EQ(Cli({"library", "--library", uri, kPatient, "10", "sync"}).out, "0\t0\n");
    Outcome check = Cli({"library", "--library", uri, kPatient, "10", "check"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;  // every series here is on the server
    Outcome h = Cli({"library", "--library", uri, kPatient, "10", "history", "--subject", "1"});
    EXPECT_EQ(Lines(h.out).size(), 4u) << h.out << h.err;
}

// A club's server that takes no connection (frozen with SIGSTOP): a
// measured run's start (the subject looked up there first) and its save
// each give up at --server-wait and say so, the series waits in the
// station's copy, a reading command answers from it with status 3; once the
// server runs again the series reaches it once.
TEST_F(CommandLine, AFrozenServerHoldsAStartAndASaveOnlyForTheirWait) {
    test::ThrowawayServer server;
    std::string why;
    const std::string uri = server.Start(why);
    if (uri.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(Cli({"library", "setup-server", uri}).status, 0);
    // The athlete as the club knows them, from another station.
    const std::string other = dir.Join("other");
    dir.MakeDirs("other/results");
    ResultSet known;
    known.startTime = {26, 12, 1, 9, 0, 0};
    known.subjectNumber = 7;
    known.subjectName = Cp932::Bytes("七番 花子");
    known.subjectWeightKg = 52.5f;
    known.trialNumber = 1;
    known.instants = {1000000, 1400000};
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(other + "/results/a.csv", known, code));
    ASSERT_EQ(Cli({"XDG_CONFIG_HOME=" + other, "library", "--library", uri, kPatient, "10", "import",
                   other + "/results"})
                  .status,
              0);
    // Looked up on the server first: this station has never seen number 7.
    Emulator({"--com", "9", "--wait", "30-60", "--flight", "300-350"});
    const std::string first = dir.Join("first.csv");
    Outcome answered = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet",
                            "--subject", "7", "--out", first, "--library", uri, kPatient, "10"});
    ASSERT_EQ(answered.status, 0) << answered.err;
    EXPECT_NE(Slurp(first).find(Cp932::Bytes("七番 花子")), std::string::npos);
    WaitPortFree();
    ASSERT_TRUE(server.Stop(test::ThrowawayServer::Freeze::kListener));
    const std::string out = dir.Join("frozen.csv");
    const auto start = std::chrono::steady_clock::now();
    Outcome run = Cli({"measure", "--port", "9", "--auto", "--jumps", "1", "--quiet", "--subject",
                       "7", "--out", out, "--library", uri, "--server-wait", "0.5"});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(access(out.c_str(), F_OK), 0);
    EXPECT_NE(Slurp(out).find(Cp932::Bytes("七番 花子")), std::string::npos);  // the copy knew
    EXPECT_NE(run.err.find("0.5"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("手元の写し"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 series wait for the server"), std::string::npos) << run.err;
    std::printf("a run with a frozen server took %.2f s\n", took);
    Outcome athletes = Cli({"library", "--library", uri, "--server-wait", "0.5", "athletes"});
    EXPECT_EQ(athletes.status, 3) << athletes.err;
    EXPECT_EQ(Cli({"library", "--library", uri, "--server-wait", "x", "athletes"}).status, 2);
    server.Thaw();
    Outcome sync = Cli({"library", "--library", uri, kPatient, "10", "sync"});
    EXPECT_EQ(sync.status, 0) << sync.err;
    EXPECT_EQ(sync.out, "1\t0\n");
    Outcome h = Cli({"library", "--library", uri, kPatient, "10", "history", "--subject", "7"});
    EXPECT_EQ(h.status, 0) << h.err;
    EXPECT_EQ(Lines(h.out).size(), 3u) << h.out;
}

// Two stations sending at the same moment, each its own process and copy,
// the same new number under two names, again and again: the server keeps
// one name, the other station's series is kept apart and that station is
// told; every other series arrives once with its jumps.
TEST_F(CommandLine, StationsSendingAtOnceNeverJoinTwoAthletes) {
    test::ThrowawayServer server;
    std::string why;
    const std::string uri = server.Start(why);
    if (uri.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(Cli({"library", "setup-server", uri}).status, 0);
    const char* const names[2] = {"一番 花子", "二番 太郎"};
    for (uint32_t round = 0; round < 4; ++round) {
        const uint32_t shared = 100 + round;
        std::string folders[2];
        for (int st = 0; st < 2; ++st) {
            folders[st] = dir.Join("station" + std::to_string(st) + "-" + std::to_string(round));
            dir.MakeDirs(folders[st].substr(dir.Path().size() + 1) + "/results");
            for (uint32_t k = 0; k < 4; ++k) {
                ResultSet s;
                s.startTime = {26, 12, static_cast<uint8_t>(1 + k), static_cast<uint8_t>(9 + st), 0, 0};
                s.subjectNumber = k == 0 ? shared : 200 + 10 * static_cast<uint32_t>(st) + round;
                s.subjectName = Cp932::Bytes(k == 0 ? names[st] : "自分 の選手");
                s.subjectWeightKg = 60.0f;
                s.trialNumber = k + 1;
                s.instants = {1000000, 1400000u + k * 1000u + static_cast<uint32_t>(st)};
                int32_t code = 0;
                ASSERT_TRUE(CBrumoResultIo::Save(folders[st] + "/results/" + std::to_string(k) + ".csv", s, code));
            }
        }
        Outcome runs[2];
        std::thread second([&] {
            runs[1] = Cli({"XDG_CONFIG_HOME=" + folders[1], "library", "--library", uri, kPatient, "10", "import",
                           folders[1] + "/results"});
        });
        runs[0] = Cli({"XDG_CONFIG_HOME=" + folders[0], "library", "--library", uri, kPatient, "10", "import",
                       folders[0] + "/results"});
        second.join();
        Outcome athletes = Cli({"library", "--library", uri, kPatient, "10", "athletes", "--search", std::to_string(shared)});
        int kept = -1;
        for (int st = 0; st < 2; ++st) {
            if (athletes.out.find(names[st]) != std::string::npos) kept = st;
        }
        ASSERT_GE(kept, 0) << athletes.out << athletes.err;
        const int other = 1 - kept;
        // The other station was told, with the number and how to settle.
        EXPECT_NE(runs[other].err.find("settle " + std::to_string(shared)), std::string::npos)
            << runs[other].err;
        EXPECT_EQ(runs[kept].err.find("settle " + std::to_string(shared)), std::string::npos)
            << runs[kept].err;
        Outcome conflicts = Cli({"library", "--library", uri, kPatient, "10", "conflicts"});
        EXPECT_NE(conflicts.out.find(std::to_string(shared) + "\t" + names[kept] + "\t" + names[other]),
                  std::string::npos)
            << conflicts.out;
        EXPECT_EQ(Lines(Cli({"library", "--library", uri, kPatient, "10", "history", "--subject", std::to_string(shared)}).out)
                      .size(),
                  1u);  // only the kept athlete's series
        for (int st = 0; st < 2; ++st) {
            const std::string own = std::to_string(200 + 10 * st + round);
            const std::vector<std::string> rows =
                Lines(Cli({"library", "--library", uri, kPatient, "10", "history", "--subject", own}).out);
            EXPECT_EQ(rows.size(), 3u) << own;
            for (const std::string& r : rows) EXPECT_NE(r.find("\t1\t"), std::string::npos) << r;  // one jump
        }
    }
    EXPECT_EQ(Lines(Cli({"library", "--library", uri, kPatient, "10", "conflicts"}).out).size(), 4u);
}

}  // namespace
}  // namespace brumo
