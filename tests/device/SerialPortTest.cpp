// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "device/CPulsewrightLib.h"
#include "device/CommEvents.h"
#include "tests/support/LinkFixture.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

// Lets a test raise the line event that a break on real hardware raises; a
// pseudo-terminal cannot carry a break.
class BreakablePort : public CPulsewrightLib {
public:
    // Feeds the event in through the inherited NoteLineEvent, so the port reacts as it would to a
    // reported line event; the bit comes back in the mask that CheckError fills.
    void Break() { NoteLineEvent(kEvBreak); }
};

class SerialPort : public ::testing::Test {
protected:
    void SetUp() override {
        fx.AddDevice(4);
        port.SetPortCatalog(&fx.Catalog());
    }
    test::LinkFixture fx;
    // Declared after fx and so destroyed before it: the catalog pointer set in SetUp stays valid
    // for the whole life of the port.
    BreakablePort port;
};

TEST_F(SerialPort, OpenChecksBeforeAnythingElse) {
    // Port numbers run from 1 to 512, so 0 and 513 fall just outside. Negative results are the
    // library's own codes, positive ones are errno values.
    EXPECT_EQ(port.Open(0), -51);
    EXPECT_EQ(port.Open(513), -51);
    EXPECT_EQ(port.Open(512), ENOENT);  // passes the check, no such port
    EXPECT_EQ(port.Open(5), ENOENT);
    EXPECT_FALSE(port.IsOpen());
    ASSERT_EQ(port.Open(4), 0);
    EXPECT_EQ(port.Open(4), -52);
    EXPECT_TRUE(port.IsOpen());  // the first opening stays
    EXPECT_EQ(port.Close(), 0);
    EXPECT_EQ(port.Close(), -54);
    uint8_t area[128];
    // Starts at 9 so that the 0 below proves that a failing Read clears the count.
    uint32_t count = 9;
    EXPECT_EQ(port.Read(area, count), -54);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(port.Write(2, area, count), -54);
    int error = 0;
    EXPECT_FALSE(port.SetSendData("PREP", error));
    EXPECT_EQ(error, -54);
}

// The emulator's pseudo-terminal does not know the low-latency request: it is
// refused there and the port is used as it is.
TEST_F(SerialPort, APseudoTerminalRefusesLowLatencyAndWorksAsBefore) {
    fx.AddDevice(6, test::Silent());
    // SetDcbExchange opens the port as well as setting it up, so no Open comes first.
    ASSERT_EQ(port.SetDcbExchange(6, 256000, 0, 8, 0), 0);
    EXPECT_EQ(port.LowLatencyResult().outcome, LowLatency::Outcome::kNotSupported);
    int error = 0;
    EXPECT_TRUE(port.SetSendData("PREP", error)) << error;
}

TEST_F(SerialPort, EveryAcceptedRateOpensAndReadsBack) {
    // Linux termios has no B constant for 14400, 56000, 128000 or 256000, so a mere table of those
    // constants would not pass here.
    for (uint32_t rate : {110u, 9600u, 14400u, 56000u, 128000u, 256000u, 1000000u}) {
        ASSERT_EQ(port.SetDcbExchange(4, rate, 0, 8, 0), 0) << rate;
        port.Close();
    }
    for (uint8_t parity : {0, 1, 2, 3, 4}) {
        for (uint8_t bits : {5, 6, 7, 8}) {
            ASSERT_EQ(port.SetDcbExchange(4, 256000, parity, bits, 2), 0);
            port.Close();
        }
    }
}

TEST_F(SerialPort, SettingsLinuxCannotMakeFailClearly) {
    EXPECT_EQ(port.SetDcbExchange(4, 9600, 0, 4, 0), EINVAL);  // 4 data bits
    // A refused setting must not leave the port half open; the valid call at the end opens it
    // without a Close in between.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.SetDcbExchange(4, 9600, 0, 8, 1), EINVAL);  // 1.5 stop bits
    EXPECT_FALSE(port.IsOpen());
    ASSERT_EQ(port.SetDcbExchange(4, 9600, 0, 8, 0), 0);
}

TEST_F(SerialPort, ASecondOpenerIsRefused) {
    ASSERT_EQ(port.Open(4), 0);
    CPulsewrightLib other;
    other.SetPortCatalog(&fx.Catalog());
    // A second object gets EBUSY from the system, unlike the -52 that the same object gets for
    // opening twice.
    EXPECT_EQ(other.Open(4), EBUSY);
    port.Close();
    EXPECT_EQ(other.Open(4), 0);
}

TEST_F(SerialPort, AfterABreakReadAndWriteFailUntilReopened) {
    ASSERT_EQ(port.SetDcbExchange(4, 256000, 0, 8, 0), 0);
    port.Break();
    uint8_t area[128];
    uint32_t count = 0;
    // The break is remembered: reading, writing and sending all answer -64 until the port is
    // closed and set up again.
    EXPECT_EQ(port.Read(area, count), -64);
    EXPECT_EQ(port.Write(2, area, count), -64);
    int error = 0;
    EXPECT_FALSE(port.SetSendData("STAR", error));
    EXPECT_EQ(error, -64);
    uint32_t mask = 0;
    EXPECT_FALSE(port.CheckError(mask));
    EXPECT_EQ(mask, kEvBreak);
    port.Close();
    ASSERT_EQ(port.SetDcbExchange(4, 256000, 0, 8, 0), 0);
    EXPECT_TRUE(port.CheckError(mask));
    // The default wait has no end, so an idle port would hang the test without this limit.
    port.readTimeoutMs = 50;
    EXPECT_EQ(port.Read(area, count), 0);
}

TEST_F(SerialPort, ReadWaitsBoundedAndCanBeInterrupted) {
    ASSERT_EQ(port.SetDcbExchange(4, 256000, 0, 8, 0), 0);
    EXPECT_EQ(port.readTimeoutMs, CCommQv::kReadWaitForever);  // an idle link never wakes
    uint8_t area[128];
    uint32_t count = 7;
    port.readTimeoutMs = 50;
    EXPECT_EQ(port.Read(area, count), 0);  // nothing came: an empty read
    EXPECT_EQ(count, 0u);
    port.readTimeoutMs = CCommQv::kReadWaitForever;
    std::thread waker([this] {
        std::this_thread::sleep_for(50ms);
        port.InterruptRead();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(area, count), 0);
    // Catches a late wake-up only. If InterruptRead had no effect, Read would not return and this
    // line would not be reached.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    // A std::thread destroyed while still joinable ends the program.
    waker.join();
}

TEST_F(SerialPort, SetSendDataFramesAndBoundsTheCommand) {
    struct Case {
        size_t length;
        bool sent;
        int error;
    };
    // Both edges of the accepted length: 1 and 1024 characters are sent, 0 and 1025 are refused
    // with 200002.
    const Case cases[] = {{0, false, 200002}, {1, true, 0}, {1024, true, 0}, {1025, false, 200002}};
    DeviceEmulator& device = fx.AddDevice(6, test::Silent());
    ASSERT_EQ(port.SetDcbExchange(6, 256000, 0, 8, 0), 0);
    size_t expectBytes = 0;
    for (const Case& c : cases) {
        std::string text(c.length, 'A');
        int error = -1;
        EXPECT_EQ(port.SetSendData(text.c_str(), error), c.sent) << c.length;
        EXPECT_EQ(error, c.error) << c.length;
        // Each sent command grows by CR and LF: (1 + 2) + (1024 + 2) = 1029 bytes in all.
        if (c.sent) expectBytes += c.length + 2;
    }
    int error = 0;
    EXPECT_FALSE(port.SetSendData(nullptr, error));
    EXPECT_EQ(error, 200002);
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // The emulator receives the bytes some time after SetSendData returns, so the test polls, for
    // at most 5 seconds.
    while (device.Received().size() < expectBytes && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    std::string got = device.Received();
    ASSERT_EQ(got.size(), expectBytes);
    EXPECT_EQ(got.substr(0, 3), "A\r\n");
    // The first command fills bytes 0 to 2, the second starts at 3, so its line end sits at 1027.
    EXPECT_EQ(got.substr(3 + 1024, 2), "\r\n");
}

}  // namespace
}  // namespace brumo
