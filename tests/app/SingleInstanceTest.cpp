// SPDX-License-Identifier: GPL-3.0-or-later
// One station per program file: real processes of the program, each with a
// temporary data folder and runtime folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app/SingleInstance.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Join("run"));
        std::filesystem::permissions(dir.Join("run"), std::filesystem::perms::owner_all);
        // This process's own instances (the in-process cases) use it too.
        if (const char* before = getenv("XDG_RUNTIME_DIR")) runtimeBefore = before;
        setenv("XDG_RUNTIME_DIR", dir.Join("run").c_str(), 1);
    }
    void TearDown() override {
        if (runtimeBefore) {
            setenv("XDG_RUNTIME_DIR", runtimeBefore->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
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
    // A later start in this process: asked from another thread, as another
    // process would ask, while this one's event loop answers.
    static brumo::SingleInstance::Start Later(const QString& name,
                                              const QString& file = QString()) {
        std::atomic<bool> done{false};
        brumo::SingleInstance::Start got = brumo::SingleInstance::Start::kFirst;
        std::thread asking([&] {
            brumo::SingleInstance later(name);
            got = later.Acquire(file);
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 15000));
        asking.join();
        return got;
    }
    bool LockExists(const std::string& name) {
        return std::filesystem::exists(dir.Join("run/" + name + ".lock"));
    }
    // The first station answers once its socket is there.
    bool Listening(const std::string& name) {
        return std::filesystem::is_socket(dir.Join("run/" + name + ".socket"));
    }

    test::TempDir dir;
    std::vector<pid_t> started;
    std::optional<std::string> runtimeBefore;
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

// The program answers --help and --version at once, and says an option it
// does not know as the command line says a usage error (status 2), never
// starting a station that ignores it.
TEST_F(SingleInstance, HelpVersionAndAnUnknownOptionEndBeforeAnyStation) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;  // on stdout for status 0, else on stderr
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: BrumoTimerQv"},
        {{"--version"}, 0, "BrumoTimerQv "},
        {{"--bogus"}, 2, "BrumoTimerQv: unknown option --bogus\nTry 'BrumoTimerQv --help'.\n"},
        {{"a.csv", "-x"}, 2, "unknown option -x"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"env", "XDG_RUNTIME_DIR=" + dir.Join("run"),
                                      "QT_QPA_PLATFORM=offscreen", BRUMO_APP};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::ProgramRun run = test::RunProgram(args, std::chrono::seconds(20));
        EXPECT_EQ(run.status, c.status) << c.args[0];
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.says), std::string::npos)
            << c.args[0] << ": " << run.out << run.err;
        EXPECT_FALSE(LockExists("BrumoTimerQv")) << c.args[0];
    }
}

// A station that holds its lock but answers no one (closing, its window
// gone; here stopped): a later start waits a moment, then says so and ends
// with status 1; once the first is gone, a start runs.
TEST_F(SingleInstance, AStartWhileTheFirstIsClosingSaysSo) {
    const pid_t first = Start(BRUMO_APP);
    for (int i = 0; i < 200 && !LockExists("BrumoTimerQv"); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(LockExists("BrumoTimerQv"));
    for (int i = 0; i < 250 && !Listening("BrumoTimerQv"); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(Listening("BrumoTimerQv"));
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    EXPECT_EQ(StatusWithin(Start(BRUMO_APP), 30s), 1);
    kill(first, SIGKILL);
    EXPECT_NE(StatusWithin(first, 5s), -1);
    EXPECT_EQ(StatusWithin(Start(BRUMO_APP), 1500ms), -1);  // runs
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
    const QString name = QStringLiteral("HandOver%1").arg(getpid());
    brumo::SingleInstance running(name);
    ASSERT_EQ(running.Acquire(), brumo::SingleInstance::Start::kFirst);
    std::vector<QString> opened;
    int raised = 0;
    running.OnRaise([&] { ++raised; });
    running.OnOpen([&](const QString& file) { opened.push_back(file); });
    const QString file = QString::fromUtf8("/home/coach/結果/series 1.csv");
    EXPECT_EQ(Later(name, file), brumo::SingleInstance::Start::kRaised);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 3000));
    EXPECT_EQ(opened, std::vector<QString>{file});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Later(name), brumo::SingleInstance::Start::kRaised);  // no file: only raised
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 2; }, 3000));
    EXPECT_EQ(opened.size(), 1u);
    // Someone else's endless line is not taken.
    QLocalSocket socket;
    socket.connectToServer(brumo::SingleInstance::SocketPath(name));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(QByteArray(brumo::SingleInstance::kMaxRequest + 100, 'x'));
    socket.waitForBytesWritten(1000);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(opened.size(), 1u);
}

// What a hand-over opens may show a box (a file that cannot be read, the
// unsaved-jumps question): its event loop runs while the later start has
// already gone. The station must come out of it whole.
TEST_F(SingleInstance, AHandOverThatShowsABoxOutlivesTheLaterStart) {
    const QString name = QStringLiteral("HandOverBox%1").arg(getpid());
    brumo::SingleInstance running(name);
    ASSERT_EQ(running.Acquire(), brumo::SingleInstance::Start::kFirst);
    std::vector<QString> opened;
    running.OnOpen([&](const QString& file) {
        QEventLoop box;  // as a message box's exec()
        QTimer::singleShot(400, &box, &QEventLoop::quit);
        box.exec();
        opened.push_back(file);
    });
    for (const char* file : {"/nowhere/a.csv", "/nowhere/b.csv"}) {
        EXPECT_EQ(Later(name, QString::fromUtf8(file)), brumo::SingleInstance::Start::kRaised);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, 5000));
    QTest::qWait(100);  // anything left to run after the boxes closed runs now
    std::sort(opened.begin(), opened.end());  // the second box closes first
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("/nowhere/a.csv"),
                                            QStringLiteral("/nowhere/b.csv")}));
}

// The names live in the account's own runtime folder: a socket another
// account (nobody, when the suite runs as root) put first under the shared
// temporary folder's name, where they once were, gets nothing, and the
// running station gets the file.
TEST_F(SingleInstance, ANameTakenInTheSharedFolderReceivesNoHandOver) {
    const QString name = QStringLiteral("Impostor%1").arg(getpid());
    const std::string shared = QDir::tempPath().toStdString() + "/BrumoTimerQv-" +
                               name.toStdString() + "-" + std::to_string(getuid());
    ::unlink(shared.c_str());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t impostor = fork();
    if (impostor == 0) {
        // Exits 1 when anyone connects within three seconds.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", shared.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 4) != 0) {
            _exit(3);
        }
        chmod(shared.c_str(), 0777);
        if (write(ready[1], "r", 1) != 1) _exit(4);
        pollfd p{fd, POLLIN, 0};
        _exit(poll(&p, 1, 3000) > 0 ? 1 : 0);
    }
    close(ready[1]);  // a child that could not listen closes the pipe: no wait
    char r = 0;
    const ssize_t got = read(ready[0], &r, 1);
    close(ready[0]);
    ASSERT_EQ(got, 1) << "the impostor could not listen";
    brumo::SingleInstance running(name);
    ASSERT_EQ(running.Acquire(), brumo::SingleInstance::Start::kFirst);
    EXPECT_TRUE(brumo::SingleInstance::SocketPath(name).startsWith(
        QString::fromStdString(dir.Join("run/"))));
    std::vector<QString> opened;
    running.OnOpen([&](const QString& file) { opened.push_back(file); });
    EXPECT_EQ(Later(name, QStringLiteral("/home/coach/a.csv")),
              brumo::SingleInstance::Start::kRaised);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 3000));
    int status = 0;
    ASSERT_EQ(waitpid(impostor, &status, 0), impostor);
    EXPECT_EQ(WEXITSTATUS(status), 0);  // no one knocked at the impostor's
    ::unlink(shared.c_str());
}

}  // namespace
}  // namespace brumo
