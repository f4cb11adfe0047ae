// SPDX-License-Identifier: GPL-3.0-or-later
// Names that are no files: a FIFO, a socket or a device under the name of an
// output is refused by name and left as it was, never written through or
// replaced; as an input it is refused at once, never waited on, and a huge
// file is refused by its size, so one bad file costs only itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "files/CBrumoResultIo.h"
#include "platform/Cp932.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

class Nodes : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.Join("config").c_str(), 1);
        ASSERT_EQ(mkfifo(dir.Join("fifo").c_str(), 0600), 0);
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", dir.Join("socket").c_str());
        ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ResultSet s;
        s.startTime = {26, 12, 17, 9, 30, 0};
        s.subjectNumber = 7;
        s.subjectName = Cp932::Bytes("山田 太郎");
        s.subjectWeightKg = 60.0f;
        s.trialNumber = 1;
        s.instants = {1000000, 1450000, 4000000, 4470000};
        int32_t code = 0;
        ASSERT_TRUE(CBrumoResultIo::Save(dir.Join("one.csv"), s, code));
    }
    void TearDown() override { close(socketFd); }
    static mode_t Kind(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    test::ProgramRun Cli(std::vector<std::string> args) {
        args.insert(args.begin(), BRUMO_CLI);
        return test::RunProgram(args, 60s);
    }

    test::TempDir dir;
    int socketFd = -1;
};

TEST_F(Nodes, NoOutputReplacesOrWritesThroughAFifoOrASocket) {
    const std::string file = dir.Join("one.csv");
    struct Case {
        const char* what;
        std::vector<std::string> args;  // OUT stands for the node
    };
    const std::vector<Case> cases = {
        {"report", {"report", file, "--out", "OUT"}},
        {"export csv", {"export", file, "--format", "csv-utf8", "--out", "OUT"}},
        {"export xlsx", {"export", file, "--format", "xlsx", "--out", "OUT"}},
        {"render", {"render", file, "--png", "OUT"}},
        {"library chart",
         {"library", "--library", dir.Join("lib.sqlite"), "chart", "--subject", "7", "--png", "OUT"}},
        {"library export", {"library", "--library", dir.Join("lib.sqlite"), "export", "OUT"}},
    };
    ASSERT_EQ(Cli({"library", "--library", dir.Join("lib.sqlite"), "import", dir.Path()}).status, 0);
    for (const char* node : {"fifo", "socket"}) {
        const std::string path = dir.Join(node);
        const mode_t kind = Kind(path);
        for (const Case& c : cases) {
            std::vector<std::string> args = c.args;
            for (std::string& a : args) {
                if (a == "OUT") a = path;
            }
            const test::ProgramRun run = Cli(args);
            EXPECT_EQ(run.status, 1) << c.what << " " << node << ": " << run.err;
            EXPECT_NE(run.err.find(path), std::string::npos) << c.what << ": " << run.err;
            EXPECT_NE(run.err.find("通常のファイルではありません"), std::string::npos)
                << c.what << ": " << run.err;
            EXPECT_EQ(Kind(path), kind) << c.what << " replaced the " << node;
        }
    }
}

// A name without an extension is given one only when it names no node:
// `measure --out NODE` must not write NODE.csv beside it.
TEST_F(Nodes, ANodeNamedWithoutAnExtensionGetsNone) {
    for (const char* node : {"fifo", "socket"}) {
        const test::ProgramRun run =
            Cli({"measure", "--port", "9", "--auto", "--force", "--out", dir.Join(node)});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("(" + dir.Join(node) + ")"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("通常のファイルではありません"), std::string::npos) << run.err;
        EXPECT_EQ(Kind(dir.Join(node) + ".csv"), 0u) << node;
    }
}

// Inputs: a FIFO no one writes to, an endless device, a file far too large
// for a result file (sparse: no disk is used), a line with no end. Each is
// refused at once; an import goes on with the good files beside them.
TEST_F(Nodes, AnInputThatIsNoResultFileCostsOnlyItself) {
    const int huge = open(dir.Join("huge.csv").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(ftruncate(huge, 3LL << 30), 0);  // 3 GB of nothing
    close(huge);
    dir.Write("endless.csv", "#V1.00.01\r\n" + std::string(2u << 20, 'x'));
    struct Case {
        std::string path, reason;
    };
    const std::vector<Case> cases = {
        {dir.Join("fifo"), "通常のファイルではありません"},
        {"/dev/zero", "通常のファイルではありません"},
        {dir.Join("huge.csv"), "[-1005]"},
        {dir.Join("endless.csv"), "の読込みに失敗しました。"},
    };
    for (const Case& c : cases) {
        const test::ProgramRun show = Cli({"show", c.path});
        EXPECT_EQ(show.status, 1) << c.path << ": " << show.err;
        EXPECT_NE(show.err.find(c.path), std::string::npos) << show.err;
        EXPECT_NE(show.err.find(c.reason), std::string::npos) << c.path << ": " << show.err;
    }
    // The import of a folder holding them all takes the good file (and
    // passes by the FIFO: only regular files are looked at).
    dir.MakeDirs("mixed");
    ASSERT_EQ(symlink(dir.Join("fifo").c_str(), dir.Join("mixed/fifo.csv").c_str()), 0);
    ASSERT_EQ(rename(dir.Join("huge.csv").c_str(), dir.Join("mixed/huge.csv").c_str()), 0);
    ASSERT_EQ(rename(dir.Join("one.csv").c_str(), dir.Join("mixed/one.csv").c_str()), 0);
    const test::ProgramRun import =
        Cli({"library", "--library", dir.Join("lib.sqlite"), "import", dir.Join("mixed")});
    EXPECT_EQ(import.out, "1\t0\t1\n") << import.err;
}

}  // namespace
}  // namespace brumo
