// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's script: the format as the README shows it, and an expect
// that waits for a whole command.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "device/CPulsewrightLib.h"
#include "tests/support/LinkFixture.h"
#include "tools/emulator/EmulatorScript.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

TEST(EmulatorScript, TheReadmeExampleParses) {
    const std::string text =
        "expect STAR              # wait for the next STAR command\n"
        "sleep 120                # ms\n"
        "putd 2 4294900000        # PUTD with user 2, the next capture number and this time\n"
        "send PUTD,  1,  2,1000000\\r\\n   # raw bytes, one write; \\r \\n \\t \\\\ \\xHH\n"
        "send A#B\\x23\n"
        "# a whole-line comment\n"
        "answers off              # stop answering commands\n"
        "hangup                   # close the line, as an unplugged device does\n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(EmulatorScript::Parse(text, steps, error)) << error;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].text, "STAR");
    EXPECT_EQ(steps[1].value, 120u);
    EXPECT_EQ(steps[2].timeUs, 4294900000u);
    EXPECT_EQ(steps[3].text, "PUTD,  1,  2,1000000\r\n");
    EXPECT_EQ(steps[4].text, "A#B#");  // a '#' inside the bytes is no comment
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::kAnswers);
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::kHangup);
    EXPECT_FALSE(EmulatorScript::Parse("sleep soon\n", steps, error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST(EmulatorScript, ExpectMatchesAWholeCommand) {
    test::LinkFixture fx;
    EmulatorOptions o;
    std::string scriptError;
    ASSERT_TRUE(EmulatorScript::Parse("answers off\nexpect EDGE,  1,  2\nsend GOT\\r\\n\n",
                                      o.script, scriptError));
    DeviceEmulator& device = fx.AddDevice(3, o);
    CPulsewrightLib lib;
    lib.SetPortCatalog(&fx.Catalog());
    ASSERT_EQ(lib.SetDcbExchange(3, 256000, 0, 8, 0), 0);
    int error = 0;
    ASSERT_TRUE(lib.SetSendData("EDGE,  1,  1", error));  // same word, other command
    ASSERT_TRUE(device.WaitForCommand("EDGE,  1,  1", 1, std::chrono::seconds(5)));
    ASSERT_TRUE(lib.SetSendData("EDGE,  1,  2", error));
    // The device answers only the second: the one reply read is its.
    std::string text;
    ASSERT_TRUE(lib.ReadReplyText(text, error));
    EXPECT_EQ(text, "GOT");
}

}  // namespace
}  // namespace brumo
