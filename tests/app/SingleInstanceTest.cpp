// SPDX-License-Identifier: GPL-3.0-or-later
// One station per program file: real processes of the program, each with a
// temporary data folder and runtime folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

}  // namespace
}  // namespace brumo
