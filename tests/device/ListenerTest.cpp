// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "device/CPulsewrightLib.h"
#include "tests/support/QueuedReplySink.h"
#include "device/QvEventThread.h"
#include "tests/support/LinkFixture.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

class Listener : public ::testing::Test {
protected:
    void Open(int com) {
        lib.SetPortCatalog(&fx.Catalog());
        ASSERT_EQ(lib.SetDcbExchange(static_cast<uint8_t>(com), 256000, 0, 8, 0), 0);
    }
    // The owner's duty on 1057: take the batch, walk, parse; its end hands back.
    std::vector<DeviceReply> Consume(const LinkMessage& report) {
        std::vector<DeviceReply> out;
        std::optional<ReplyBatch> batch = listener.TakeBatch(report);
        EXPECT_TRUE(batch.has_value());
        if (!batch) return out;
        for (const ReplyNode* n = batch->First(); n != nullptr; n = batch->Next()) {
            DeviceReply r;
            if (lib.ParseReply(n->length, n->data.data(), r) != 0) break;
            out.push_back(r);
        }
        return out;
    }
    test::LinkFixture fx;
    CPulsewrightLib lib;
    QueuedReplySink sink;
    QvEventThread listener;
    int error_ = 0;
};

TEST_F(Listener, AJumpTravelsFromTheDeviceToTheOwner) {
    EmulatorOptions o;
    o.waitMinMs = o.waitMaxMs = 50;
    o.flightMinMs = o.flightMaxMs = 300;
    o.counterStart = 4294900000u;  // the landing crosses the wrap
    DeviceEmulator& device = fx.AddDevice(2, o);
    Open(2);
    ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
    EXPECT_FALSE(listener.StartQvEventThread(&sink, &lib));  // one at a time
    int error = 0;
    ASSERT_TRUE(lib.SetSendData("EDGE,  1,  1", error));
    ASSERT_TRUE(lib.SetSendData("MEAS,  2", error));
    ASSERT_TRUE(lib.SetSendData("PREP", error));
    ASSERT_TRUE(lib.SetSendData("STAR", error));

    std::vector<DeviceReply> replies;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (replies.size() < 6 && std::chrono::steady_clock::now() < deadline) {
        PostedMessage m;
        if (!sink.WaitNext(m, 100ms)) continue;
        ASSERT_EQ(m.message, kReplyMessage);
        for (const DeviceReply& r : Consume(m)) replies.push_back(r);
    }
    ASSERT_EQ(replies.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(replies[i].kind, kReplyOkNg);
    EXPECT_EQ(replies[4].kind, kReplyPutd);
    EXPECT_EQ(replies[4].user, 2);
    EXPECT_EQ(replies[5].user, 1);
    EXPECT_EQ(replies[5].capture, replies[4].capture + 1);
    EXPECT_EQ(replies[5].timeUs - replies[4].timeUs, 300000u);
    EXPECT_EQ(device.Received(), "EDGE,  1,  1\r\nMEAS,  2\r\nPREP\r\nSTAR\r\n");
    listener.StopQvEventThread();
    EXPECT_FALSE(listener.IsAlive());
}

TEST_F(Listener, StopWhileWaitingForTheOwnerEndsIt) {
    fx.AddDevice(2);
    Open(2);
    ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
    ASSERT_TRUE(lib.SetSendData("PREP", error_));
    PostedMessage m;
    ASSERT_TRUE(sink.WaitNext(m, 5s));  // the listener now waits for the hand-back
    listener.StopQvEventThread();
    EXPECT_FALSE(listener.IsAlive());
    EXPECT_EQ(sink.Size(), 0u);
    EXPECT_EQ(lib.Close(), 0);
    // A new start after a stop works.
    Open(2);
    ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
    listener.StopQvEventThread();
}

TEST_F(Listener, StopWhileReadingEndsItPromptly) {
    fx.AddDevice(2);
    Open(2);
    // Reads wait for ever: only the interrupt can end this one.
    ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
    std::this_thread::sleep_for(50ms);
    listener.StopQvEventThread();
    EXPECT_FALSE(listener.IsAlive());
}

TEST_F(Listener, ALinkFailureReachesTheOwnerAndEndsTheListener) {
    DeviceEmulator& device = fx.AddDevice(2);
    Open(2);
    ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
    device.Hangup();
    PostedMessage m;
    ASSERT_TRUE(sink.WaitNext(m, 5s));
    EXPECT_EQ(m.message, kFailureMessage);
    EXPECT_EQ(m.text, "NG(1)");
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (listener.IsAlive() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(listener.IsAlive());
    listener.StopQvEventThread();
    EXPECT_EQ(lib.Close(), 0);
}

TEST_F(Listener, StartNeedsASinkAndADevice) {
    EXPECT_FALSE(listener.StartQvEventThread(nullptr, &lib));
    EXPECT_FALSE(listener.StartQvEventThread(&sink, nullptr));
    EXPECT_FALSE(listener.IsAlive());
    EXPECT_EQ(QvEventThread::Run(nullptr), -1);
}

TEST_F(Listener, AnEmptyQueueIsStillHandedBack) {
    fx.AddDevice(2);
    Open(2);
    ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
    ASSERT_TRUE(lib.SetSendData("PREP", error_));
    PostedMessage m;
    ASSERT_TRUE(sink.WaitNext(m, 5s));
    {
        std::optional<ReplyBatch> batch = listener.TakeBatch(m);
        ASSERT_TRUE(batch.has_value());
        EXPECT_EQ(batch->Count(), 1u);
    }  // taken but not walked: its end still hands the queue back
    ASSERT_TRUE(lib.SetSendData("PREP", error_));
    ASSERT_TRUE(sink.WaitNext(m, 5s));  // the listener reads again
    EXPECT_EQ(Consume(m).size(), 1u);
}

// The link is closed and reopened many times while replies keep coming: a
// report still on its way from an earlier link hands over nothing, a stop
// leaves nothing queued or counted, and the threads never touch the queue at
// once (run under ThreadSanitizer in CI).
TEST_F(Listener, ReopeningUnderLoadHandsOnlyTheCurrentLinksReplies) {
    DeviceEmulator& device = fx.AddDevice(2, test::Silent());
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        while (writing) {
            // 27 bytes: no 128-byte read completes more than the five
            // replies a read step may queue.
            device.Send("PUTD,  2,  1,00000000001\r\n");
            std::this_thread::sleep_for(1ms);
        }
    });
    std::vector<PostedMessage> earlier;
    int stale = 0;
    for (int round = 0; round < 40; ++round) {
        Open(2);
        ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
        int taken = 0;
        PostedMessage m;
        while (taken < 3 && sink.WaitNext(m, 5s)) {
            if (m.message != kReplyMessage) continue;
            std::optional<ReplyBatch> batch = listener.TakeBatch(m);
            if (!batch) {
                ++stale;  // posted by a link closed since
                continue;
            }
            for (const ReplyNode* n = batch->First(); n != nullptr; n = batch->Next()) {
                DeviceReply r;
                // The first reply after an open may be the tail of one sent
                // while the port was closed; any other must parse.
                if (taken > 0) {
                    EXPECT_EQ(lib.ParseReply(n->length, n->data.data(), r), 0);
                }
            }
            earlier.push_back(m);
            ++taken;
        }
        EXPECT_EQ(taken, 3) << round;
        // Closed with a report of this link possibly on its way.
        listener.StopQvEventThread();
        EXPECT_EQ(lib.PendingReplyCount(), 0);
        ASSERT_EQ(lib.Close(), 0);
        for (const PostedMessage& e : earlier) EXPECT_FALSE(listener.TakeBatch(e).has_value());
        EXPECT_FALSE(listener.IsCurrent(m));
    }
    writing = false;
    writer.join();
    RecordProperty("staleReports", stale);
}

// Every reply of a long flood reaches the owner exactly once, in order: the
// replies are 26 bytes, so no 128-byte read completes more than five; and the
// hand-back between the two threads never loses a release.
TEST_F(Listener, FloodOfRepliesIsNeverLost) {
    DeviceEmulator& device = fx.AddDevice(2, test::Silent());
    Open(2);
    ASSERT_TRUE(listener.StartQvEventThread(&sink, &lib));
    constexpr uint32_t kReplies = 100000;
    std::thread writer([&device] {
        std::string batch;
        for (uint32_t i = 1; i <= kReplies; ++i) {
            char line[40];
            std::snprintf(line, sizeof line, "PUTD,  2,%3u,%011u\r\n", i % 256, i);
            batch += line;
            if (batch.size() > 4000 || i == kReplies) {
                device.Send(batch);
                batch.clear();
            }
        }
    });
    uint32_t next = 1;
    auto deadline = std::chrono::steady_clock::now() + 300s;
    while (next <= kReplies && std::chrono::steady_clock::now() < deadline) {
        PostedMessage m;
        if (!sink.WaitNext(m, 1s)) continue;
        ASSERT_EQ(m.message, kReplyMessage) << m.text;
        for (const DeviceReply& r : Consume(m)) {
            ASSERT_EQ(r.timeUs, next);
            ++next;
        }
    }
    writer.join();
    EXPECT_EQ(next, kReplies + 1);
    listener.StopQvEventThread();
}

}  // namespace
}  // namespace brumo
