// SPDX-License-Identifier: GPL-3.0-or-later
// Every wait for a club's server ends: a server frozen with SIGSTOP (a new
// connection then hangs) or a connection's process frozen mid-send (a
// statement then hangs) costs at most the station's wait, and what a cut
// send did not finish stays queued and reaches the server once later.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "library/AthleteLibrary.h"
#include "library/LibrarySchema.h"
#include "library/LibraryReading.h"
#include "library/LibrarySender.h"
#include "library/LibrarySync.h"
#include "library/ServerProbe.h"
#include "library/ServerWatch.h"
#include "library/StationLibrary.h"
#include "platform/Cp932.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThrowawayServer.h"
#include "library/LibraryOutbox.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Longer than any wait below plus its slack, shorter than libpq's own
// connect time-out (5 s): a wait that ends by that is the station's.
constexpr auto kUnbounded = 4s;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

class BoundedWait : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        uri_ = QString::fromStdString(server.Start(why));
        if (uri_.isEmpty()) GTEST_SKIP() << why;
        int folded = 0;
        QString name, error;
        ASSERT_TRUE(LibrarySchema::SetUpServer(uri_, folded, name, error)) << error.toStdString();
    }
    // The station's copy with `count` series of 20 jumps waiting to be sent.
    QString Queued(int count) {
        const QString path = QString::fromStdString(dir.Join("copy.sqlite"));
        AthleteLibrary copy;
        copy.SetQueueing(true);
        QString error;
        EXPECT_TRUE(copy.Open(path, error) && copy.Begin(error)) << error.toStdString();
        for (int n = 0; n < count; ++n) {
            ResultSet s;
            s.startTime = {26, 12, static_cast<uint8_t>(1 + n % 28), 9, static_cast<uint8_t>(n / 28 % 60),
                           static_cast<uint8_t>(n / 1680)};
            s.subjectNumber = 1 + static_cast<uint32_t>(n % 50);
            s.subjectName = Cp932::Bytes("選手 " + std::to_string(1 + n % 50));
            s.subjectWeightKg = 60.0f;
            s.trialNumber = 1;
            for (uint32_t j = 0; j < 20; ++j) {
                s.instants.push_back(1000000 + j * 1000000);
                s.instants.push_back(1400000 + j * 1000000 + static_cast<uint32_t>(n));
            }
            AthleteLibrary::Recorded outcome{};
            EXPECT_TRUE(copy.Record(s, SeriesTerms{20, 200}, QStringLiteral("a.csv"), outcome, error))
                << error.toStdString();
        }
        EXPECT_TRUE(copy.Commit(error)) << error.toStdString();
        return path;
    }
    // How many series the server holds (-1 when it cannot say).
    int OnServer() {
        AthleteLibrary library;
        QString error;
        if (!library.Open(uri_, error)) return -1;
        const size_t held = LibraryOutbox(library).Keys(error).size();
        return error.isEmpty() ? static_cast<int>(held) : -1;
    }
    static int Waiting(const QString& path) {
        AthleteLibrary copy;
        QString error;
        return copy.Open(path, error) ? LibraryOutbox(copy).QueuedCount() : -1;
    }
    // Waits until a send has put something on the server (and is still
    // going, with this many series).
    bool SendUnderWay() {
        for (int i = 0; i < 500; ++i) {
            const int held = OnServer();
            if (held > 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    test::TempDir dir;
    test::ThrowawayServer server;
    QString uri_;
};

// A server that takes no new connection: each way the station reaches it
// (the window's probe, a reading, a send) gives up at its wait and says so.
TEST_F(BoundedWait, AServerThatTakesNoConnectionIsLeftAtTheWait) {
    ASSERT_TRUE(server.Stop(test::ThrowawayServer::Freeze::kListener));
    const QString said = ServerWatch(300ms).Said();
    {
        QObject context;
        bool done = false, answered = true;
        QString why;
        ServerProbe probe(&context, [&](bool a, const QString& e) {
            done = true;
            answered = a;
            why = e;
        });
        const auto start = Clock::now();
        probe.Start(uri_, 300ms);
        while (!done && Clock::now() - start < kUnbounded) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(done);
        EXPECT_FALSE(answered);
        EXPECT_NE(why.indexOf(said), -1) << why.toStdString();
        std::printf("probe gave up after %.3f s\n", Seconds(start));
    }
    {
        StationLibrary station;
        QString error;
        ASSERT_TRUE(station.Open(uri_, QString::fromStdString(dir.Join("data/")), error))
            << error.toStdString();
        LibraryReading reading(station);
        reading.SetWait(300ms);
        const auto start = Clock::now();
        QString unreachable;
        AthleteLibrary& read = reading.Reader(unreachable);
        EXPECT_LT(Clock::now() - start, kUnbounded);
        EXPECT_EQ(&read, &station.Local());
        EXPECT_NE(unreachable.indexOf(said), -1) << unreachable.toStdString();
        std::printf("reading gave up after %.3f s\n", Seconds(start));
    }
    {
        const QString copy = Queued(3);
        ServerWatch watch(300ms);
        const auto start = Clock::now();
        const LibrarySync::Outcome o = LibrarySync::Run(copy, uri_, false, &watch);
        EXPECT_LT(Clock::now() - start, kUnbounded);
        EXPECT_EQ(o.sent, 0);
        EXPECT_EQ(o.waiting, 3);
        EXPECT_NE(o.error.indexOf(said), -1) << o.error.toStdString();
        std::printf("send gave up after %.3f s\n", Seconds(start));
    }
    server.Thaw();
    EXPECT_EQ(OnServer(), 0);
}

// A send whose server freezes halfway: the batch waiting is cut at the
// wait, what the server committed left the queue, the rest waits; sent
// again, every series is there once.
TEST_F(BoundedWait, ASendFrozenHalfwayIsCutAndEverySeriesArrivesOnce) {
    constexpr int kSeries = 2000;
    const QString copy = Queued(kSeries);
    LibrarySync::Outcome cut;
    Clock::time_point frozenAt{};
    std::atomic<bool> ended{false};
    // Each batch may take this long (sanitizer builds are slow), no longer.
    constexpr auto kStep = 1500ms;
    std::thread send([&] {
        ServerWatch watch(kStep, ServerWatch::Kind::kEachStep);
        cut = LibrarySync::Run(copy, uri_, false, &watch);
        ended = true;
    });
    if (!SendUnderWay()) {
        send.join();
        FAIL() << "nothing reached the server: " << cut.error.toStdString();
    }
    if (!server.Stop(test::ThrowawayServer::Freeze::kEverything)) {
        send.join();
        FAIL() << "the server could not be frozen";
    }
    frozenAt = Clock::now();
    while (!ended && Clock::now() - frozenAt < kUnbounded) std::this_thread::sleep_for(10ms);
    const double took = Seconds(frozenAt);
    server.Thaw();
    send.join();
    if (cut.waiting == 0) GTEST_SKIP() << "the send ended before the server froze";
    EXPECT_LT(took, std::chrono::duration<double>(kUnbounded).count());
    EXPECT_EQ(cut.error, ServerWatch(kStep).Said());
    std::printf("cut %.3f s after the server froze; %d sent, %d waiting\n", took, cut.sent, cut.waiting);
    const LibrarySync::Outcome again = LibrarySync::Run(copy, uri_);
    EXPECT_TRUE(again.error.isEmpty()) << again.error.toStdString();
    EXPECT_EQ(again.waiting, 0);
    EXPECT_EQ(OnServer(), kSeries);
}

// The window quits during a send to a server that froze: the send stops at
// once (not at the wait's end), and what it did not send stays queued.
TEST_F(BoundedWait, QuittingStopsASendAtOnceAndKeepsTheRestQueued) {
    constexpr int kSeries = 2000;
    const QString copy = Queued(kSeries);
    QObject context;
    auto sender = std::make_unique<LibrarySender>(&context, copy, uri_, 60s,
                                                  [](const LibrarySync::Outcome&) {});
    sender->Request();
    ASSERT_TRUE(SendUnderWay());
    ASSERT_TRUE(server.Stop(test::ThrowawayServer::Freeze::kEverything));
    const auto quit = Clock::now();
    sender.reset();
    const double took = Seconds(quit);
    server.Thaw();
    EXPECT_LT(took, std::chrono::duration<double>(kUnbounded).count());
    std::printf("quit took %.3f s\n", took);
    const int waiting = Waiting(copy);
    const int held = OnServer();
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(waiting + held, kSeries);
    EXPECT_EQ(LibrarySync::Run(copy, uri_).waiting, 0);
    EXPECT_EQ(OnServer(), kSeries);
}

// The history reads a server that then freezes: the read is cut at the
// wait, the local copy stands in, and the server is read again once it
// answers.
TEST_F(BoundedWait, AReadCutOffLetsTheLocalCopyStandInUntilTheServerAnswers) {
    StationLibrary station;
    QString error;
    ASSERT_TRUE(station.Open(uri_, QString::fromStdString(dir.Join("data/")), error))
        << error.toStdString();
    LibraryReading reading(station);
    reading.SetWait(400ms);
    {
        const auto bound = reading.Bounded();
        QString unreachable;
        reading.Reader(unreachable);
        ASSERT_TRUE(reading.OnServer()) << unreachable.toStdString();
    }
    std::this_thread::sleep_for(600ms);  // idle past the wait: not cut
    ASSERT_TRUE(server.Stop(test::ThrowawayServer::Freeze::kEverything));
    const auto start = Clock::now();
    {
        const auto bound = reading.Bounded();
        reading.Current().Athletes(error);
    }
    const double took = Seconds(start);
    server.Thaw();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_LT(took, std::chrono::duration<double>(kUnbounded).count());
    EXPECT_TRUE(reading.WaitRanOut());
    std::printf("read cut after %.3f s\n", took);
    reading.ServerWentAway();
    EXPECT_EQ(&reading.Current(), &station.Local());
    reading.Retry();
    const auto bound = reading.Bounded();
    QString unreachable;
    reading.Reader(unreachable);
    EXPECT_TRUE(reading.OnServer()) << unreachable.toStdString();
    error.clear();
    reading.Current().Athletes(error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

}  // namespace
}  // namespace brumo
