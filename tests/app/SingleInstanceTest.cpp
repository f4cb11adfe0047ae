// SPDX-License-Identifier: GPL-3.0-or-later
// One station per program file: real processes of the program, each with a
// temporary data folder and runtime folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Join("run"));
        std::filesystem::permissions(dir.Join("run"), std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        for (pid_t pid : started) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t Start(const std::string& program) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_CONFIG_HOME", dir.Join("config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", dir.Join("run").c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            freopen("/dev/null", "w", stderr);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        started.push_back(pid);
        return pid;
    }
    // The exit status, or -1 while it still runs after `wait`.
    int StatusWithin(pid_t pid, std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                started.erase(std::find(started.begin(), started.end(), pid));
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    bool LockExists(const std::string& name) {
        return std::filesystem::exists(dir.Join("run/" + name + ".lock"));
    }

    test::TempDir dir;
    std::vector<pid_t> started;
};

TEST_F(SingleInstance, ASecondStartEndsAndAnotherNameRunsBesideIt) {
    pid_t first = Start(BRUMO_APP);
    for (int i = 0; i < 200 && !LockExists("BrumoTimerQv"); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(LockExists("BrumoTimerQv"));
    EXPECT_EQ(StatusWithin(Start(BRUMO_APP), 5s), 0);  // ends at once, status 0
    EXPECT_EQ(StatusWithin(first, 300ms), -1);         // the first runs on
    // A copy under another name is another program.
    const std::string copy = dir.Join("BrumoTimerQvLab");
    std::filesystem::copy_file(BRUMO_APP, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    EXPECT_EQ(StatusWithin(Start(copy), 1500ms), -1);
}

TEST_F(SingleInstance, AStaleLockDoesNotBlockTheNextStart) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // A lock of a process that is gone, as a crash leaves it.
    std::ofstream(dir.Join("run/BrumoTimerQv.lock")) << "999999\nBrumoTimerQv\n" << host << "\n";
    EXPECT_EQ(StatusWithin(Start(BRUMO_APP), 1500ms), -1);  // runs
}

// A later start with a file hands the file over (the file manager's "Open
// with" while the station runs); a request longer than any path is dropped.
TEST_F(SingleInstance, ALaterStartHandsItsFileToTheRunningStation) {
    const char* before = getenv("XDG_RUNTIME_DIR");
    const std::string kept = before != nullptr ? before : "";
    setenv("XDG_RUNTIME_DIR", dir.Join("run").c_str(), 1);
    const QString name = QStringLiteral("HandOver%1").arg(getpid());
    brumo::SingleInstance running(name);
    ASSERT_TRUE(running.Acquire());
    std::vector<QString> opened;
    int raised = 0;
    running.OnRaise([&] { ++raised; });
    running.OnOpen([&](const QString& file) { opened.push_back(file); });
    const QString file = QString::fromUtf8("/home/coach/結果/series 1.csv");
    brumo::SingleInstance later(name);
    EXPECT_FALSE(later.Acquire(file));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 3000));
    EXPECT_EQ(opened, std::vector<QString>{file});
    EXPECT_EQ(raised, 1);
    brumo::SingleInstance plain(name);
    EXPECT_FALSE(plain.Acquire());  // no file: only raised
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 2; }, 3000));
    EXPECT_EQ(opened.size(), 1u);
    // Someone else's endless line is not taken.
    QLocalSocket socket;
    socket.connectToServer(QStringLiteral("BrumoTimerQv-%1-%2").arg(name).arg(getuid()));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(QByteArray(brumo::SingleInstance::kMaxRequest + 100, 'x'));
    socket.waitForBytesWritten(1000);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(opened.size(), 1u);
    if (before != nullptr) {
        setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace brumo
