// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LowLatency.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TempDir.h"

namespace brumo {
namespace {

// Kernel calls as a bridge driver (or a pty) would answer them, recorded.
class FakeControl : public SerialControl {
public:
    int Get(int, serial_struct& s) override {
        calls.push_back("get");
        // Clearing the whole structure first leaves the flags as the only setting the fake
        // reports.
        s = {};
        s.flags = flags;
        return getError;
    }
    int Set(int, const serial_struct& s) override {
        // The call is recorded even when it is set to fail, so a refused request still shows up in
        // the order the test compares.
        calls.push_back("set");
        setFlags = s.flags;
        return setError;
    }
    int LatencyTimerMs(const std::string& ttyName, bool& writable) override {
        calls.push_back("timer " + ttyName);
        writable = timerWritable;
        return timerMs;
    }
    int getError = 0, setError = 0, timerMs = -1;
    // setFlags keeps -1 until Set runs, so a case that expects -1 proves that nothing was written
    // to the port.
    int flags = 0, setFlags = -1;
    bool timerWritable = false;
    std::vector<std::string> calls;
};

TEST(LowLatency, AsksOnceAndLeavesWhatItCannotChange) {
    using O = LowLatency::Outcome;
    // The flags written must be those read plus ASYNC_LOW_LATENCY; a request that wrote only its
    // own flag would lose this one.
    const int other = ASYNC_SPD_HI;  // a flag of the port's own that must stay
    struct Case {
        const char* what;
        int getError, setError, flags;
        O outcome;
        std::vector<std::string> calls;
        int setFlags;
    } cases[] = {
        {"a pty does not know the request", ENOTTY, 0, 0, O::kNotSupported, {"get"}, -1},
        {"a bridge takes it", 0, 0, other, O::kSet, {"get", "set", "timer ttyUSB7"},
         other | ASYNC_LOW_LATENCY},
        {"a bridge that has it already", 0, 0, ASYNC_LOW_LATENCY, O::kAlready,
         {"get", "timer ttyUSB7"}, -1},
        {"a bridge that refuses", 0, EPERM, 0, O::kRefused, {"get", "set", "timer ttyUSB7"},
         ASYNC_LOW_LATENCY},
    };
    test::TempDir dir;
    dir.Write("ttyUSB7", "");
    // Request gets the link's path, yet the expected call is "timer ttyUSB7", so the link has to
    // be resolved to the device's own name before the timer is looked up.
    dir.Link("COM27", dir.Join("ttyUSB7"));  // a registration names the device
    for (const Case& c : cases) {
        // A new fake for each case, so that recorded calls and flags don't carry over.
        FakeControl f;
        f.getError = c.getError;
        f.setError = c.setError;
        f.flags = c.flags;
        // The descriptor 5 is only a number here, as the fake ignores it.
        const LowLatency::Result r = LowLatency::Request(5, dir.Join("COM27"), f);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(f.calls, c.calls) << c.what;
        EXPECT_EQ(f.setFlags, c.setFlags) << c.what;
    }
}

TEST(LowLatency, SaysWhatTheBridgesTimerHolds) {
    FakeControl f;
    f.timerMs = 16;
    f.timerWritable = true;
    const LowLatency::Result r = LowLatency::Request(5, "/dev/ttyUSB0", f);
    EXPECT_EQ(LowLatency::Describe(r), "low latency set; latency_timer 16 ms (writable)");
    // The fake still holds a 16 ms timer, but with ENOTTY the description must leave the timer
    // out.
    f.getError = ENOTTY;
    EXPECT_EQ(LowLatency::Describe(LowLatency::Request(5, "/dev/pts/3", f)),
              "low latency not supported by the device");
}

}  // namespace
}  // namespace brumo
