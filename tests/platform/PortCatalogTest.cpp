// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PortCatalog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/DataFolder.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

// A small sysfs: a CP210x bridge, a two-channel FTDI, a cdc_acm device without
// a product string, one real UART, one phantom 8250 port and a virtual tty.
class FakeSysfs : public ::testing::Test {
protected:
    // Each class entry is a link to a device directory, as in real sysfs, so names and drivers
    // have to be found by following it. Attribute files end in a newline, which the expected names
    // don't contain.
    void SetUp() override {
        const std::string usb = "sys/devices/usb1/";
        t.Write(usb + "1-1/idVendor", "10c4\n");
        t.Write(usb + "1-1/product", "qelmira USB UART\n");
        t.Write(usb + "1-1/1-1:1.0/bInterfaceNumber", "00\n");
        t.MakeDirs("sys/drivers/cp210x");
        t.MakeDirs("sys/drivers/ftdi_sio");
        t.MakeDirs("sys/drivers/cdc_acm");
        t.MakeDirs("sys/drivers/serial");
        // The driver link of a USB serial port sits on its ttyUSB directory, one level below the
        // interface that holds bInterfaceNumber; the ACM device below has it on the interface
        // itself.
        t.Link(usb + "1-1/1-1:1.0/ttyUSB0/driver", t.Join("sys/drivers/cp210x"));
        t.Link("sys/class/tty/ttyUSB0/device", t.Join(usb + "1-1/1-1:1.0/ttyUSB0"));

        t.Write(usb + "1-3/idVendor", "0403\n");
        t.Write(usb + "1-3/product", "FT2232H\n");
        t.Write(usb + "1-3/1-3:1.1/bInterfaceNumber", "01\n");
        // The interface text tells the channels of one chip apart: the expected name joins it to
        // the product as "FT2232H - Channel B".
        t.Write(usb + "1-3/1-3:1.1/interface", "Channel B\n");
        t.Link(usb + "1-3/1-3:1.1/ttyUSB1/driver", t.Join("sys/drivers/ftdi_sio"));
        t.Link("sys/class/tty/ttyUSB1/device", t.Join(usb + "1-3/1-3:1.1/ttyUSB1"));

        t.Write(usb + "1-2/idVendor", "2341\n");
        t.Write(usb + "1-2/1-2:1.0/bInterfaceNumber", "00\n");
        t.Link(usb + "1-2/1-2:1.0/driver", t.Join("sys/drivers/cdc_acm"));
        t.Link("sys/class/tty/ttyACM0/device", t.Join(usb + "1-2/1-2:1.0"));

        t.Write("sys/class/tty/ttyS0/type", "4\n");
        t.Link("sys/devices/pnp0/00:01/driver", t.Join("sys/drivers/serial"));
        t.Link("sys/class/tty/ttyS0/device", t.Join("sys/devices/pnp0/00:01"));
        // Type 0 is what sets this port apart from ttyS0 with its type 4: it has a device link and
        // a node in dev too, yet must not be listed.
        t.Write("sys/class/tty/ttyS1/type", "0\n");
        t.MakeDirs("sys/devices/platform/serial8250");
        t.Link("sys/class/tty/ttyS1/device", t.Join("sys/devices/platform/serial8250"));
        // There is no device link here, which marks a terminal with no hardware behind it.
        t.MakeDirs("sys/class/tty/tty0");

        for (const char* dev : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0", "ttyS1", "tty0"}) {
            t.Write(std::string("dev/") + dev, "");
        }
        t.MakeDirs("ports");
    }

    PortCatalog Catalog() const {
        return PortCatalog(t.Join("ports"), t.Join("sys/class/tty"), t.Join("dev"));
    }

    // GoogleTest builds a new fixture for each test, so folder entries written by one test never
    // reach another.
    test::TempDir t;
};

TEST_F(FakeSysfs, ListsRealPortsByTheFixedRuleWithFriendlyNames) {
    std::vector<PortEntry> ports = Catalog().List();
    // An assertion rather than an expectation, because the lines below index the vector and must
    // not run when it is shorter.
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].number, 1);
    EXPECT_EQ(ports[0].devicePath, t.Join("dev/ttyS0"));
    EXPECT_EQ(ports[0].friendlyName, "Serial Port (serial)");
    EXPECT_EQ(ports[1].number, 20);
    EXPECT_EQ(ports[1].friendlyName, "qelmira USB UART (cp210x)");
    EXPECT_EQ(ports[2].number, 21);
    EXPECT_EQ(ports[2].friendlyName, "FT2232H - Channel B (ftdi_sio)");
    EXPECT_EQ(ports[3].number, 120);
    EXPECT_EQ(ports[3].friendlyName, "USB Serial Device");
}

// The four left are 1 (ttyS0), 3, 8 and 21. ttyUSB1, whose number 21 is taken, is not moved to
// another one, and ttyACM0 is no longer at 120.
TEST_F(FakeSysfs, FolderEntriesOverrideTheRule) {
    t.Link("ports/COM3", t.Join("dev/ttyUSB0"));      // pinned: leaves COM20
    t.Link("ports/COM21", t.Join("dev/ttyACM0"));     // takes ttyUSB1's number
    t.Write("ports/COM21.name", "Lab bridge\n");
    t.Link("ports/COM7", t.Join("dev/ttyGone"));      // stale: not present
    t.Write("ports/COM8", "");                         // a plain file stands for a node
    t.Write("ports/notes.txt", "ignored");
    PortCatalog catalog = Catalog();
    std::vector<PortEntry> ports = catalog.List();
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].number, 1);
    EXPECT_EQ(ports[1].number, 3);
    EXPECT_EQ(ports[1].friendlyName, "qelmira USB UART (cp210x)");
    EXPECT_EQ(ports[2].number, 8);
    // A plain file leads to no sysfs device and has no .name file beside it, so the name stays
    // empty.
    EXPECT_EQ(ports[2].friendlyName, "");
    EXPECT_EQ(ports[3].number, 21);
    EXPECT_EQ(ports[3].friendlyName, "Lab bridge");
    std::string path;
    ASSERT_TRUE(catalog.Resolve(3, path));
    // For a folder entry the path is the link in the folder, not the device it points to.
    EXPECT_EQ(path, t.Join("ports/COM3"));
    EXPECT_FALSE(catalog.Resolve(20, path));
    EXPECT_FALSE(catalog.Resolve(7, path));
}

// A registration left by a program that died (its lock held by no one) is
// neither listed nor kept: its pts may be another terminal by now.
TEST_F(FakeSysfs, ADeadRegistrationIsIgnoredAndRemoved) {
    t.Link("ports/COM9", t.Join("dev/ttyUSB1"));
    t.Write("ports/COM9.name", "qelmira USB UART\n");
    t.Write("ports/COM9.lock", "");
    t.Link("ports/COM10", t.Join("dev/ttyUSB0"));
    t.Write("ports/COM10.lock", "");
    // A flock belongs to the open file description, so this lock also conflicts with another open
    // of the file within the same process. The descriptor must stay open until the catalog has
    // been asked.
    int held = open(t.Join("ports/COM10.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);  // a live emulator's
    t.Link("ports/COM256", t.Join("dev/ttyACM0"));  // beyond what 8 bits can name
    PortCatalog catalog = Catalog();
    std::string path;
    EXPECT_FALSE(catalog.Resolve(9, path));
    EXPECT_TRUE(catalog.Resolve(10, path));
    for (const PortEntry& e : catalog.List()) EXPECT_LE(e.number, 255);
    for (const char* gone : {"ports/COM9", "ports/COM9.name", "ports/COM9.lock"}) {
        // lstat looks at the link itself; stat would follow it and report a dangling link as gone.
        struct stat st {};
        EXPECT_NE(lstat(t.Join(gone).c_str(), &st), 0) << gone;
    }
    close(held);
}

// The name is 60 × 3 = 180 bytes. The expected 126 bytes are 42 whole characters; a cut at 127 or
// 128 would split the 43rd.
TEST_F(FakeSysfs, LongNamesAreCutAtACharacterBoundary) {
    t.Write("ports/COM4", "");
    std::string name;
    for (int i = 0; i < 60; ++i) name += "あ";  // 3 bytes each
    t.Write("ports/COM4.name", name + "\n");
    std::vector<PortEntry> ports = Catalog().List();
    ASSERT_GE(ports.size(), 2u);
    // COM4 comes second because the list is ordered by number: ttyS0 has 1 and the next device,
    // ttyUSB0, has 20.
    EXPECT_EQ(ports[1].number, 4);
    EXPECT_EQ(ports[1].friendlyName.size(), 126u);
}

// The ranges are 1 to 16, 20 to 119 and 120 to 219, and 0 means no number. The upper limits keep
// them apart: ttyUSB100 would otherwise get 20 + 100 = 120, the number of ttyACM0.
TEST(PortCatalog, DefaultNumbers) {
    const std::pair<const char*, int> cases[] = {
        {"ttyS0", 1},      {"ttyS15", 16},   {"ttyS16", 0},     {"ttyUSB0", 20},
        {"ttyUSB99", 119}, {"ttyUSB100", 0}, {"ttyACM0", 120},  {"ttyACM99", 219},
        {"tty0", 0},       {"pts", 0},       {"ttyUSB", 0},     {"ttyUSBx", 0},
    };
    for (auto [name, number] : cases) EXPECT_EQ(PortCatalog::DefaultNumber(name), number) << name;
}

TEST(DataFolder, FollowsXdgConfigHome) {
    test::TempDir t;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set at all.
    std::string keep = saved ? saved : "";
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", t.Path().c_str(), 1);
    EXPECT_EQ(DataFolder::Path(), t.Path() + "/qelmira/BrumoTimer/");
    // Runs while the variable points into the temporary folder, so the folders are created there
    // and not in the user's own configuration.
    EXPECT_EQ(DataFolder::MakeSure(DataFolder::PortsPath()), 0);
    // A relative value counts as unset, so the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", t.Path().c_str(), 1);
    EXPECT_EQ(DataFolder::Path(), t.Path() + "/.config/qelmira/BrumoTimer/");
    setenv("HOME", home.c_str(), 1);
    // The environment is shared by the whole process, so later tests would see a leftover value.
    // An unset variable is removed again, as unset and empty are different states.
    if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace brumo
