// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/CPulsewrightLib.h"
#include "tests/support/LinkFixture.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

// The device's read step fed chunk by chunk through a real pseudo-terminal.
class ReadStep : public ::testing::Test {
protected:
    // The device and the catalog must be there before the exchange opens port 3, because the port
    // number is looked up in that catalog.
    void SetUp() override {
        device = &fx.AddDevice(3, test::Silent());
        lib.SetPortCatalog(&fx.Catalog());
        ASSERT_EQ(lib.SetDcbExchange(3, 256000, 0, 8, 0), 0);
        lib.readTimeoutMs = 100;  // the listener waits for ever; a test must not
    }

    // Sends one chunk and runs one read step on it.
    int Chunk(const std::string& bytes) {
        device->Send(bytes);
        // Gives the bytes time to cross the pseudo-terminal, so that one read step sees the whole
        // chunk. The tests that count replies per chunk depend on it. The step then returns 1 when
        // replies were queued, 260 when none was completed and 2 when the link failed.
        std::this_thread::sleep_for(30ms);
        return lib.WaitEvent();
    }

    // Takes the finished replies out of the port object but does not release them:
    // PendingReplyCount stays as it was until ReleaseReplies.
    std::vector<std::string> Queued() {
        std::vector<std::string> out;
        LinkedListReply taken = lib.TakeReplies();
        for (const ReplyNode* n = taken.First(); n != nullptr; n = taken.Next()) {
            out.emplace_back(n->data.begin(), n->data.end());
            EXPECT_EQ(n->length, static_cast<int32_t>(n->data.size()));
        }
        return out;
    }

    test::LinkFixture fx;
    DeviceEmulator* device = nullptr;
    CPulsewrightLib lib;
};

TEST_F(ReadStep, NothingYet) {
    EXPECT_EQ(lib.WaitEvent(), 260);
    EXPECT_EQ(Chunk("PUT"), 260);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ReadStep, TwoRepliesInOneChunk) {
    EXPECT_EQ(Chunk("OK\r\nPUTD,  1,  3,1234567\r\n"), 1);
    std::vector<std::string> q = Queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].size(), 4u);
    // 13 bytes up to the third comma, 7 digits, and CR LF: a queued reply keeps its line end,
    // which ParseReply requires.
    EXPECT_EQ(q[1].size(), 22u);
    DeviceReply r;
    ASSERT_EQ(lib.ParseReply(22, reinterpret_cast<const uint8_t*>(q[1].data()), r), 0);
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.user, 1);
    EXPECT_EQ(r.capture, 3);
    EXPECT_EQ(r.timeUs, 1234567u);
    // Still 2 although the queue was emptied above.
    EXPECT_EQ(lib.PendingReplyCount(), 2);
}

TEST_F(ReadStep, AReplySplitOverReadsIsQueuedOnce) {
    EXPECT_EQ(Chunk("PUT"), 260);
    EXPECT_EQ(Chunk("N,  2,  9\r\n"), 1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"PUTN,  2,  9\r\n"});
}

// An empty line is not queued by itself, yet its two bytes stay in the receive area. The next
// reply is queued with 6 bytes instead of 4, and ParseReply refuses it.
TEST_F(ReadStep, ALoneCrLfStaysInFrontOfTheNextReply) {
    EXPECT_EQ(Chunk("\r\n"), 260);
    EXPECT_EQ(Chunk("OK\r\n"), 1);
    std::vector<std::string> q = Queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], "\r\nOK\r\n");
    DeviceReply r;
    EXPECT_EQ(lib.ParseReply(6, reinterpret_cast<const uint8_t*>(q[0].data()), r), 200001);
}

// At most five replies may be pending. The sixth fails the step: it is queued but not counted,
// hence 5 pending and 6 nodes. The failure text tells whether the sixth ended the chunk, NG(3-2),
// or more bytes followed it, NG(2-2).
TEST_F(ReadStep, SixRepliesInOneChunkFailTheLink) {
    EXPECT_EQ(Chunk("OK\r\nOK\r\nOK\r\nOK\r\nOK\r\nOK\r\n"), 2);
    EXPECT_EQ(lib.ReadFailureText(), "NG(3-2)");  // the sixth ended the chunk
    EXPECT_EQ(lib.PendingReplyCount(), 5);
    EXPECT_EQ(Queued().size(), 6u);  // the sixth node stays queued
    lib.ReleaseReplies();
    EXPECT_EQ(Chunk("OK\r\nOK\r\nOK\r\nOK\r\nOK\r\nOK\r\nNG"), 2);
    EXPECT_EQ(lib.ReadFailureText(), "NG(2-2)");
}

TEST_F(ReadStep, PendingRepliesCountAcrossChunksUntilReleased) {
    EXPECT_EQ(Chunk("OK\r\nOK\r\nOK\r\n"), 1);
    EXPECT_EQ(Chunk("OK\r\nOK\r\n"), 1);
    EXPECT_EQ(lib.PendingReplyCount(), 5);
    // The limit holds over several reads: 3 + 2 replies are pending, so a single further one is
    // the sixth.
    EXPECT_EQ(Chunk("OK\r\n"), 2);
    lib.ReleaseReplies();
    EXPECT_EQ(lib.PendingReplyCount(), 0);
    EXPECT_EQ(lib.WaitEvent(), 260);
}

TEST_F(ReadStep, TheReleaseKeepsAReplyStillBeingReceived) {
    EXPECT_EQ(Chunk("OK\r\nPUTD,  1,"), 1);
    EXPECT_EQ(Queued().size(), 1u);
    // Clears the count of finished replies only; the 9 bytes "PUTD,  1," remain, and the next
    // chunk completes them.
    lib.ReleaseReplies();
    EXPECT_EQ(Chunk("  4,2000000\r\n"), 1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"PUTD,  1,  4,2000000\r\n"});
}

TEST_F(ReadStep, ReopeningAfterAFailedBatchStartsClean) {
    // Leaves something in each place a new link could inherit from: a count of 5, six queued nodes
    // and a partial "PUT". Had the partial survived, the first reply below would read "PUTOK".
    EXPECT_EQ(Chunk("OK\r\nOK\r\nOK\r\nOK\r\nOK\r\nOK\r\nPUT"), 2);
    EXPECT_EQ(lib.PendingReplyCount(), 5);
    ASSERT_EQ(lib.Close(), 0);
    ASSERT_EQ(lib.SetDcbExchange(3, 256000, 0, 8, 0), 0);
    lib.readTimeoutMs = 100;
    EXPECT_EQ(lib.PendingReplyCount(), 0);
    EXPECT_EQ(Chunk("OK\r\n"), 1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"OK\r\n"});  // nothing of the old link
}

TEST_F(ReadStep, AnOpenLinkIsRefusedBeforeAnythingIsTouched) {
    EXPECT_EQ(Chunk("OK\r\nPUTD,  1,"), 1);
    // The open link is refused with -52 before the new baud rate is stored or the queue, the count
    // or the partial reply is cleared.
    EXPECT_EQ(lib.SetDcbExchange(3, 9600, 0, 8, 0), -52);
    EXPECT_EQ(lib.BaudRate, 256000u);
    EXPECT_EQ(lib.PendingReplyCount(), 1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"OK\r\n"});
    lib.ReleaseReplies();
    EXPECT_EQ(Chunk("  4,2000000\r\n"), 1);  // the half-received reply survived
    EXPECT_EQ(Queued(), std::vector<std::string>{"PUTD,  1,  4,2000000\r\n"});
}

TEST_F(ReadStep, ReadBatchWaitsBoundedAndHandsBackAtItsEnd) {
    std::optional<ReplyBatch> batch;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lib.ReadBatch(80, batch), 260);
    EXPECT_FALSE(batch.has_value());
    // The limit is lower than the 80 ms asked for, so the check proves a wait without depending on
    // exact timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);  // it did wait
    device->Send("OK\r\nNG\r\n");
    EXPECT_EQ(lib.ReadBatch(2000, batch), 1);
    ASSERT_TRUE(batch.has_value());
    EXPECT_EQ(batch->Count(), 2u);
    EXPECT_EQ(lib.PendingReplyCount(), 2);
    // Destroying the batch is what releases its replies; while it lives, both count against the
    // limit of five.
    batch.reset();
    EXPECT_EQ(lib.PendingReplyCount(), 0);
}

TEST_F(ReadStep, AnOverlongLineKeepsItsNewestBytes) {
    const std::string longBody(100, 'X');
    // Arrives over several reads; the area never holds more than 64 bytes,
    // and the line is queued with its first bytes let go (and counted).
    EXPECT_EQ(Chunk(longBody.substr(0, 60)), 260);
    EXPECT_EQ(Chunk(longBody.substr(60) + "\r"), 260);
    EXPECT_EQ(Chunk("\nOK\r\n"), 1);
    // 100 X and CR LF make 102 bytes. The area keeps the newest 64, thus 62 X and the line end,
    // and 38 X are lost.
    EXPECT_EQ(Queued(), (std::vector<std::string>{std::string(62, 'X') + "\r\n", "OK\r\n"}));
    // Counts lines, not bytes, and reading it sets it back to 0.
    EXPECT_EQ(lib.TakeTruncatedReplies(), 1u);
    EXPECT_EQ(lib.TakeTruncatedReplies(), 0u);
    lib.ReleaseReplies();
    // Noise or a run of CRs in front of a landing: the landing is at the end.
    for (const std::string& noise : {std::string(43, '#'), std::string(200, '\r')}) {
        const std::string landing = "PUTD,  1,  2,1500000\r\n";
        EXPECT_EQ(Chunk(noise.substr(0, 100)), 260);
        if (noise.size() > 100) {
            EXPECT_EQ(Chunk(noise.substr(100)), 260);
        }
        EXPECT_EQ(Chunk(landing), 1);
        const std::vector<std::string> queued = Queued();
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].substr(queued[0].size() - landing.size()), landing);
        lib.ReleaseReplies();
    }
    // A reply of exactly 64 bytes with its CR LF still fits.
    const std::string fits = "PUTD,  1,  1," + std::string(49, '7') + "\r\n";
    ASSERT_EQ(fits.size(), 64u);
    EXPECT_EQ(Chunk(fits), 1);
    EXPECT_EQ(Queued(), std::vector<std::string>{fits});
}

TEST_F(ReadStep, AHangupFailsTheReadStep) {
    device->Hangup();
    std::this_thread::sleep_for(50ms);
    // A closed line is a failure, 2, and not the 260 of a quiet one, so a reader can tell when to
    // stop waiting.
    EXPECT_EQ(lib.WaitEvent(), 2);
    EXPECT_EQ(lib.ReadFailureText(), "NG(1)");
}

TEST_F(ReadStep, ReadReplyTextDropsCrAndLf) {
    device->Send("Pulsewright\r\nQv\r\n");
    // Both lines must have arrived before the call, which joins what it reads into one text.
    std::this_thread::sleep_for(30ms);
    std::string text;
    int error = -1;
    ASSERT_TRUE(lib.ReadReplyText(text, error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(text, "PulsewrightQv");
    EXPECT_FALSE(lib.ReadReplyText(text, error));  // nothing more came
    EXPECT_EQ(error, 200001);
}

}  // namespace
}  // namespace brumo
