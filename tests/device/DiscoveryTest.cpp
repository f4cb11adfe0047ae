// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/DeviceDiscovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "device/CPulsewrightLib.h"
#include "tests/support/LinkFixture.h"

namespace brumo {
namespace {

class Discovery : public ::testing::Test {
protected:
    // Each call builds a new search over the same lib and catalog. What a search records, such as
    // its refusals, stays with that object, so a test that reads them must keep the object.
    DeviceDiscovery Search() {
        DeviceDiscovery d(&lib, fx.Catalog());
        d.SetPauseMs(30);
        return d;
    }
    EmulatorOptions Named(const char* name, bool answers = true) {
        EmulatorOptions o;
        o.name = name;
        o.answers = answers;
        return o;
    }
    // Declared before lib so that it is destroyed after it: the port object goes first, then the
    // devices and the catalog it was using.
    test::LinkFixture fx;
    CPulsewrightLib lib;
};

// A search that finds nothing leaves both output arguments as the caller set them, here 7 and
// 9600.
TEST_F(Discovery, NoPortsNoExchange) {
    ComPortList list;
    Search().EnumComPorts(list);
    EXPECT_EQ(list.count, 0);
    uint8_t port = 7;
    uint32_t baud = 9600;
    EXPECT_FALSE(Search().FindDevicePort(port, baud));
    EXPECT_EQ(port, 7);
    EXPECT_EQ(baud, 9600u);
}

TEST_F(Discovery, FirstPatternThatDoesNotAnswerIsTriedBeforeAGenericOneThatDoes) {
    DeviceEmulator& silent = fx.AddDevice(3, Named("qelmira USB UART", false));
    DeviceEmulator& generic = fx.AddDevice(4, Named("USB Serial Device"));
    DeviceEmulator& other = fx.AddDevice(5, Named("Some Modem"));
    uint8_t port = 0;
    uint32_t baud = 9600;
    ASSERT_TRUE(Search().FindDevicePort(port, baud));
    EXPECT_EQ(port, 4);
    EXPECT_EQ(baud, 256000u);
    EXPECT_EQ(silent.Received(), "QVID\r\n");   // pass 1, once only
    EXPECT_EQ(generic.Received(), "QVID\r\n");  // pass 3
    EXPECT_EQ(other.Received(), "");            // matches no pattern
    // The search closes the port even when it succeeds; the caller has to open the port it was
    // given.
    EXPECT_FALSE(lib.IsOpen());
}

// COM2 is enumerated first and would answer, but its name matches only in a later pass than that
// of COM8, so COM8 is asked first and wins.
TEST_F(Discovery, PassOrderBeatsEnumerationOrder) {
    fx.AddDevice(2, Named("USB Serial Device"));
    fx.AddDevice(8, Named("USB シリアル デバイス (COM8)"));
    uint8_t port = 0;
    uint32_t baud = 0;
    ASSERT_TRUE(Search().FindDevicePort(port, baud));
    EXPECT_EQ(port, 8);
}

// COM12 is added first and still loses: ports are enumerated by number, not in the order they were
// added. It receives nothing because the search ends at the first right answer.
TEST_F(Discovery, TheFirstEnumeratedOfTwoAnsweringPortsWins) {
    DeviceEmulator& later = fx.AddDevice(12, Named("qelmira USB UART"));
    fx.AddDevice(11, Named("qelmira USB UART"));
    uint8_t port = 0;
    uint32_t baud = 0;
    ASSERT_TRUE(Search().FindDevicePort(port, baud));
    EXPECT_EQ(port, 11);
    EXPECT_EQ(later.Received(), "");
}

TEST_F(Discovery, OnlyTheExactAnswerIdentifies) {
    struct Case {
        const char* identity;
        bool identifies;
    };
    const Case cases[] = {
        {"PulsewrightQv", true},
        {"PulsewrightQv  ", false},
        {"PulsewrightQv2", false},
        {"Pulsewright\r\nQv", true},  // CR and LF are removed
        {"pulsewrightqv", false},
    };
    for (const Case& c : cases) {
        // A fixture for each row, so COM6 is one device with that row's identity. The shared lib
        // must be closed again after every row, also after a wrong answer, or the next row could
        // not open its port.
        test::LinkFixture local;
        EmulatorOptions o;
        o.identity = c.identity;
        local.AddDevice(6, o);
        DeviceDiscovery d(&lib, local.Catalog());
        d.SetPauseMs(30);
        EXPECT_EQ(d.IdentifyDevice(6), c.identifies) << c.identity;
        EXPECT_FALSE(lib.IsOpen());
    }
}

// Port numbers are held in 8 bits: a port beyond COM255 is not listed, rather
// than probed as another (COM300 as COM44).
TEST_F(Discovery, OnlyPortsThatEightBitsCanNameAreSearched) {
    fx.AddDevice(7);
    fx.AddDevice(255);
    fx.AddDevice(300);
    ComPortList list;
    Search().EnumComPorts(list);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.numbers, (std::vector<uint8_t>{7, 255}));
    EXPECT_EQ(list.names[0], "qelmira USB UART");
}

TEST_F(Discovery, AMatchingPortTheAccountMayNotOpenIsReported) {
    if (geteuid() == 0) GTEST_SKIP() << "root opens any device node";
    DeviceEmulator& device = fx.AddDevice(5);
    // Mode 0 makes the open fail with EACCES. Root passes over file modes, hence the skip above.
    ASSERT_EQ(chmod(device.SlavePath().c_str(), 0), 0);
    uint8_t port = 0;
    uint32_t baud = 0;
    // One object is kept here, since a second Search() would start with no refusals of its own.
    DeviceDiscovery search = Search();
    EXPECT_FALSE(search.FindDevicePort(port, baud));
    ASSERT_EQ(search.Refusals().size(), 1u);
    EXPECT_EQ(search.Refusals()[0].port, 5);
    EXPECT_EQ(search.Refusals()[0].error, EACCES);
    std::string path;
    ASSERT_TRUE(fx.Catalog().Resolve(5, path));
    EXPECT_EQ(search.Refusals()[0].path, path);
}

TEST_F(Discovery, APortHeldByAnotherProgramIsPassedOver) {
    fx.AddDevice(3);
    // A second port object plays the other program; the search itself works through the fixture's
    // lib. The holder stays open until the test ends, so COM3 is busy during the whole search.
    CPulsewrightLib holder;
    holder.SetPortCatalog(&fx.Catalog());
    ASSERT_EQ(holder.Open(3), 0);
    fx.AddDevice(4, Named("USB Serial Device"));
    uint8_t port = 0;
    uint32_t baud = 0;
    ASSERT_TRUE(Search().FindDevicePort(port, baud));
    EXPECT_EQ(port, 4);
}

}  // namespace
}  // namespace brumo
