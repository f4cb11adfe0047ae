// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/BoscoPower.h"
#include "core/DropJumps.h"
#include "core/ReboundJumps.h"
#include "measuring/AutoArming.h"
#include "measuring/MeasurementController.h"
#include "tests/support/EditableDocument.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/QueuedReplySink.h"

namespace brumo {
namespace {

using namespace std::chrono_literals;

// Records what the controller shows and answers its questions from a list.
class RecordingHost : public ControllerHost {
public:
    void ShowMessage(const std::string& text, bool) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void Repaint() override { ++repaints; }
    bool RunConditionsDialog(MeasurementSettings& copy) override {
        if (edit) edit(copy);
        return dialogOk;
    }
    void ClearDisplay(bool clearPlots) override { cleared.push_back(clearPlots); }
    void RebuildDisplay(bool) override { ++rebuilds; }
    void PlotJump(uint32_t n) override { plotted.push_back(n); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    void ShowWarning(const std::string& text) override { warning = text; }
    void DeviceLeft(int port, const std::string& code) override {
        left.push_back("COM" + std::to_string(port) + " " + code);
    }

    bool Noticed(const std::string& part) const {
        for (const std::string& t : notices) {
            if (t.find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool HasStatus(const std::string& s) const {
        for (const std::string& t : status) {
            if (t == s) return true;
        }
        return false;
    }

    std::vector<std::string> messages, questions, status, notices, left;
    std::string warning;
    std::deque<bool> answers;
    std::vector<bool> cleared;
    std::vector<uint32_t> plotted;
    int repaints = 0, rebuilds = 0;
    bool dialogOk = true;
    std::function<void(MeasurementSettings&)> edit;
};

class Controller : public ::testing::Test {
protected:
    void SetUp() override {
        doc.settings.portNumber = 5;
        doc.settings.baudRate = 256000;
        doc.settings.jumpsPerSet = 3;
        controller.SetPortCatalog(&fx.Catalog());
    }

    DeviceEmulator& Device(const std::string& script = "") {
        EmulatorOptions o;
        std::string error;
        EXPECT_TRUE(EmulatorScript::Parse(script, o.script, error)) << error;
        if (script.empty()) o.waitMinMs = o.waitMaxMs = 100000;  // never jumps on its own
        return fx.AddDevice(5, o);
    }

    // Hands the listener's messages to the controller until `done` or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            PostedMessage m;
            if (sink.WaitNext(m, 20ms)) controller.OnMessage(m);
        }
        return true;
    }
    // Hands messages on until none came for a while.
    void PumpQuiet(std::chrono::milliseconds quiet = 150ms) {
        PostedMessage m;
        while (sink.WaitNext(m, quiet)) controller.OnMessage(m);
    }
    void Open() {
        controller.OnConditions();
        ASSERT_TRUE(controller.LinkOpen());
        PumpQuiet();
    }

    test::LinkFixture fx;
    test::EditableDocument doc;
    RecordingHost host;
    QueuedReplySink sink;
    MeasurementController controller{doc, host, sink};
};

// A fresh station on a device of its own for one case of a table: armed
// once, the device's script played to its end, every report handed on.
struct ScriptedStation {
    explicit ScriptedStation(uint32_t unweightMs) {
        doc.settings.portNumber = 5;
        doc.settings.baudRate = 256000;
        doc.settings.jumpsPerSet = 3;
        doc.settings.unweightCancelMs = unweightMs;
        controller.SetPortCatalog(&link.Catalog());
    }
    ::testing::AssertionResult Play(const std::string& script) {
        EmulatorOptions o;
        std::string error;
        if (!EmulatorScript::Parse(script, o.script, error)) {
            return ::testing::AssertionFailure() << error;
        }
        DeviceEmulator& device = link.AddDevice(5, o);
        controller.OnConditions();
        if (!controller.LinkOpen()) return ::testing::AssertionFailure() << "no link";
        controller.OnNext();
        auto deadline = std::chrono::steady_clock::now() + 3s;
        PostedMessage pm;
        while (!device.ScriptDone() && std::chrono::steady_clock::now() < deadline) {
            if (sink.WaitNext(pm, 20ms)) controller.OnMessage(pm);
        }
        while (sink.WaitNext(pm, 150ms)) controller.OnMessage(pm);
        return ::testing::AssertionSuccess();
    }

    test::LinkFixture link;
    test::EditableDocument doc;
    RecordingHost host;
    QueuedReplySink sink;
    MeasurementController controller{doc, host, sink};
};

TEST_F(Controller, ConfiguresTheDeviceWithTheExactCommands) {
    DeviceEmulator& device = Device();
    doc.settings.edgeModes = {1, 2, 3};
    Open();
    EXPECT_EQ(controller.State(), ControllerState::kPrepared);
    EXPECT_TRUE(controller.AwaitingTakeOff());
    const std::string configuration =
        "EDGE,  1,  1\r\nEDGE,  2,  2\r\nEDGE,  3,  3\r\nMEAS,  2\r\nPREP\r\n";
    EXPECT_EQ(device.Received(), configuration);
    EXPECT_TRUE(host.HasStatus("Reply[1], OK"));
    controller.OnNext();
    EXPECT_EQ(controller.State(), ControllerState::kStarted);
    EXPECT_TRUE(device.WaitForCommand("STAR", 1, 2s));
    EXPECT_EQ(device.Received(), configuration + "PREP\r\nSTAR\r\n");
    EXPECT_NE(doc.series.startTime[1], 0);  // stamped on the empty series
    EXPECT_TRUE(host.messages.empty());
}

// A series that could never be loaded again is not measured: next and redo
// show the refusal again and arm nothing until the conditions correct it.
TEST_F(Controller, ASeriesBegunWithRefusedValuesIsNeverArmed) {
    struct Case {
        const char* name;
        std::function<void(MeasurementSettings&)> spoil;
        int32_t code;
    };
    const Case cases[] = {
        {"weight 0", [](MeasurementSettings& s) { s.subjectWeightKg = 0.0f; }, -2105},
        {"weight shown as 0.000", [](MeasurementSettings& s) { s.subjectWeightKg = 0.0004f; },
         -2105},
        {"weight NaN", [](MeasurementSettings& s) { s.subjectWeightKg = std::nanf(""); }, -2105},
        {"subject 0", [](MeasurementSettings& s) { s.subjectNumber = 0; }, -2103},
    };
    for (const Case& c : cases) {
        test::LinkFixture link;
        test::EditableDocument d;
        d.settings.portNumber = 5;
        d.settings.baudRate = 256000;
        RecordingHost h;
        h.edit = c.spoil;
        QueuedReplySink q;
        MeasurementController m{d, h, q};
        m.SetPortCatalog(&link.Catalog());
        EmulatorOptions o;
        o.waitMinMs = o.waitMaxMs = 100000;
        DeviceEmulator& device = link.AddDevice(5, o);
        m.OnConditions();
        ASSERT_TRUE(m.LinkOpen()) << c.name;
        EXPECT_TRUE(m.SeriesRefused()) << c.name;
        ASSERT_EQ(h.messages.size(), 1u) << c.name;
        const std::string refusal = h.messages[0];
        EXPECT_NE(refusal.find(std::to_string(c.code)), std::string::npos) << c.name;
        m.OnNext();
        m.OnRedo();
        EXPECT_EQ(h.messages, (std::vector<std::string>{refusal, refusal, refusal})) << c.name;
        EXPECT_FALSE(device.WaitForCommand("STAR", 1, 300ms)) << c.name;
        EXPECT_EQ(m.State(), ControllerState::kPrepared) << c.name;
        // Corrected through the conditions, the series arms.
        h.edit = [](MeasurementSettings& s) {
            s.subjectWeightKg = 50.0f;
            s.subjectNumber = 1;
        };
        m.OnConditions();
        EXPECT_FALSE(m.SeriesRefused()) << c.name;
        m.OnNext();
        EXPECT_TRUE(device.WaitForCommand("STAR", 1, 2s)) << c.name;
    }
}

TEST_F(Controller, ASeriesWithUnweightingAndACounterWrap) {
    Device(
        "expect STAR\n"
        "sleep 20\nputd 2 1000000\nsleep 20\nputd 1 1150000\n"  // 150 ms: unweighting
        "sleep 20\nputd 2 2000000\nsleep 20\nputd 1 2200000\n"  // exactly 200 ms: too
        "sleep 20\nputd 2 3000000\nsleep 20\nputd 1 3200001\n"  // 1 us over: a jump
        "sleep 20\nputd 2 3300000\n"                            // prepared: ignored
        "expect STAR\n"
        "sleep 20\nputd 2 4294900000\nsleep 20\nputd 1 1000000\n"  // across the wrap
        "expect STAR\n"
        "sleep 20\nputd 1 1500000\n"                            // landing first: ignored
        "sleep 20\nputd 2 5000000\nsleep 20\nputd 2 5100000\n"  // second take-off: ignored
        "sleep 20\nputd 1 5500000\n");
    Open();
    for (uint32_t jump = 1; jump <= 3; ++jump) {
        controller.OnNext();
        ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == jump; })) << jump;
        PumpQuiet(100ms);
    }
    EXPECT_EQ(doc.series.instants,
              (std::vector<uint32_t>{3000000, 3200001, 4294900000u, 1000000, 5000000, 5500000}));
    JumpValues v;
    ASSERT_TRUE(doc.series.GetJumpValues(2, v));
    EXPECT_DOUBLE_EQ(v.flightSeconds, 1.067296);
    EXPECT_FALSE(doc.phase.ResultSaved());  // complete: waits to be saved
    EXPECT_EQ(controller.State(), ControllerState::kPrepared);
    EXPECT_DOUBLE_EQ(controller.Statistics().flight.maximum, 1.067296);
    EXPECT_DOUBLE_EQ(controller.Statistics().flight.maximumPosition, 2);
    // Each stored jump is drawn once: plotted, or replotted with a rebuild
    // (beside the one rebuild of the conditions command).
    EXPECT_EQ(host.plotted.size() + host.rebuilds - 1, 3u);
    // The dropped landings and the ignored captures show nothing.
    for (const char* time : {"1150000", "2200000", "3300000", "1500000", "5100000"}) {
        for (const std::string& s : host.status) {
            EXPECT_EQ(s.find(std::string("Time[") + time), std::string::npos) << s;
        }
    }
    EXPECT_TRUE(host.HasStatus("Reply[3], User[1], Capture[6], Time[3200001]"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Controller, CompletionInsideABatchIgnoresTheLaterCaptures) {
    doc.settings.jumpsPerSet = 1;  // the first jump completes the series
    DeviceEmulator& device = Device(
        "expect STAR\nsleep 20\n"
        "send PUTD,  2,  1,1000000\\r\\nPUTD,  1,  2,1600000\\r\\n"
        "PUTD,  2,  3,2000000\\r\\nPUTD,  1,  4,2600000\\r\\n\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return device.ScriptDone() && !doc.phase.ResultSaved(); }));
    PumpQuiet(100ms);
    EXPECT_EQ(doc.series.instants, (std::vector<uint32_t>{1000000, 1600000}));
}

TEST_F(Controller, TimeoutsRePrepareTheDevice) {
    doc.settings.edgeCount = 3;
    DeviceEmulator& device = Device(
        "expect STAR\nsleep 20\nsend TOUT,  3\\r\\n\n"
        "sleep 60\nsend TOUT,  2\\r\\n\n"
        "expect STAR\nsleep 20\nsend TOUT\\r\\n\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return !host.messages.empty(); }));
    EXPECT_EQ(host.messages, std::vector<std::string>{"タイムアウトが発生しました。"});
    EXPECT_TRUE(host.HasStatus("Reply[6], Timeout[2]"));
    EXPECT_FALSE(host.HasStatus("Reply[6], Timeout[3]"));  // user == edgeCount: ignored
    EXPECT_EQ(controller.State(), ControllerState::kPrepared);
    EXPECT_FALSE(doc.phase.ResultSaved());
    EXPECT_TRUE(device.WaitForCommand("PREP", 3, 2s));
    EXPECT_FALSE(controller.Saveable());  // no jump: nothing to save
    controller.OnNext();                  // and nothing to ask about
    EXPECT_TRUE(host.questions.empty());
    ASSERT_TRUE(PumpUntil([&] { return host.messages.size() == 2; }));
    EXPECT_TRUE(host.HasStatus("Reply[5], Timeout"));
}

// Automatic arming: due after a landing of a series under way (the first
// jump is the operator's), and stopped by a time-out until the operator arms.
TEST_F(Controller, AutomaticArmingStopsAtATimeOutUntilTheOperatorArms) {
    doc.settings.jumpsPerSet = 5;
    Device(
        "expect STAR\nsleep 20\nsend PUTD,  2,  1,1000000\\r\\nPUTD,  1,  2,1500000\\r\\n\n"
        "expect STAR\nsleep 20\nsend TOUT,  2\\r\\n\n");
    Open();
    AutoArming arming;
    arming.Configure(true, 0);
    EXPECT_FALSE(arming.Due(controller, doc));
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == 1; }));
    EXPECT_TRUE(arming.Due(controller, doc));
    EXPECT_TRUE(arming.Arm(controller, doc));
    ASSERT_TRUE(PumpUntil([&] { return controller.TimedOut(); }));
    EXPECT_FALSE(arming.Due(controller, doc));
    EXPECT_TRUE(arming.Stopped());
    arming.OperatorArmed();
    EXPECT_FALSE(arming.Stopped());
    arming.Configure(false, 99999);
    EXPECT_EQ(arming.DelayMs(), AutoArming::kMaxDelayMs);
    EXPECT_FALSE(arming.Due(controller, doc));
}

// Rebound jumps: each landing arms the device again inside its own batch
// (PREP, STAR, before the rest); a second take-off in a row replaces the
// pending one as a break; the jumps after breaks have no contact time.
TEST_F(Controller, ReboundJumpsAreArmedAgainAtEachLanding) {
    doc.jumpType = JumpType::kRj;
    doc.settings.jumpsPerSet = 4;
    DeviceEmulator& device = Device(
        "expect STAR\nsleep 20\nsend PUTD,  2,  1,1000000\\r\\nPUTD,  1,  2,1500000\\r\\n\n"
        "expect STAR\nsleep 20\nsend PUTD,  2,  3,1700000\\r\\nPUTD,  1,  4,2200000\\r\\n\n"
        "expect STAR\nsleep 20\nsend PUTD,  2,  5,2450000\\r\\nPUTD,  2,  6,3000000\\r\\n"
        "PUTD,  1,  7,3500000\\r\\n\n"
        "expect STAR\nsleep 20\nsend PUTD,  2,  8,3700000\\r\\nPUTD,  1,  9,4200000\\r\\n\n");
    Open();
    controller.OnNext();  // the operator arms the first jump only
    ASSERT_TRUE(PumpUntil([&] { return device.ScriptDone() && doc.series.GetJumpCount() == 4; }));
    const ResultSet& s = doc.series;
    EXPECT_EQ(s.instants, (std::vector<uint32_t>{1000000, 1500000, 1700000, 2200000, 3000000,
                                                 3500000, 3700000, 4200000}));
    EXPECT_TRUE(s.rebound);
    EXPECT_EQ(s.breaks, (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(host.notices.size(), 1u);  // the replaced take-off is said
    EXPECT_NEAR(ReboundJumps::Of(s, 2, s.breaks).contactSeconds, 0.2, 1e-9);
    EXPECT_FALSE(ReboundJumps::Of(s, 3, s.breaks).hasContact);
    EXPECT_NEAR(ReboundJumps::Of(s, 4, s.breaks).contactSeconds, 0.2, 1e-9);
    EXPECT_EQ(controller.State(), ControllerState::kPrepared);  // complete: not armed again
}

// A device whose clock stops between measurements: the first two contact
// times both above the limit stop the rebound arming, said once.
TEST_F(Controller, AClockThatStopsBetweenMeasurementsEndsTheReboundArming) {
    doc.jumpType = JumpType::kRj;
    doc.settings.jumpsPerSet = 6;
    Device(
        "expect STAR\nsleep 20\nsend PUTD,  2,  1,1000000\\r\\nPUTD,  1,  2,1500000\\r\\n\n"
        "expect STAR\nsleep 20\nsend PUTD,  2,  3,3000000\\r\\nPUTD,  1,  4,3500000\\r\\n\n"
        "expect STAR\nsleep 20\nsend PUTD,  2,  5,5000000\\r\\nPUTD,  1,  6,5500000\\r\\n\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == 3; }));
    PumpQuiet(100ms);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("装置の時計"), std::string::npos);
    EXPECT_EQ(controller.State(), ControllerState::kPrepared);  // waits for the operator
}

// A reply that does not parse costs only itself: the landing after it in the
// same read is kept.
TEST_F(Controller, AReplyThatDoesNotParseIsSkippedAndTheBatchGoesOn) {
    Device(
        "expect STAR\nsleep 30\n"
        "send OFLW\\r\\nPUTD,  2,  1,5000000\\r\\nXX\\r\\nPUTD,  1,  2,5600000\\r\\n\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.instants.size() == 2; }));
    EXPECT_TRUE(host.HasStatus("Reply[4], OverFlow"));
    EXPECT_TRUE(host.HasStatus("Error No. [200001] : Wrong reply format."));
    EXPECT_EQ(doc.series.instants, (std::vector<uint32_t>{5000000, 5600000}));
    EXPECT_EQ(doc.series.GetJumpCount(), 1u);
}

// Every edge entry is configured, each command after the previous answer:
// twelve entries never pile up more answers than a read may hold.
TEST_F(Controller, TwelveEdgeEntriesConfigureWithoutFailingTheLink) {
    DeviceEmulator& device = Device();
    doc.settings.edgeCount = 12;
    doc.settings.edgeModes = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    Open();
    EXPECT_TRUE(controller.LinkOpen());
    EXPECT_TRUE(host.messages.empty()) << host.messages[0];
    std::string expected;
    for (int i = 1; i <= 12; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "EDGE,%3d,%3d\r\n", i, doc.settings.edgeModes[i - 1]);
        expected += line;
    }
    EXPECT_EQ(device.Received(), expected + "MEAS,  2\r\nPREP\r\n");
    controller.OnNext();
    EXPECT_TRUE(device.WaitForCommand("STAR", 1, 2s));
    PumpQuiet();
    EXPECT_TRUE(controller.LinkOpen());
}

// A device that does not answer costs one bounded wait, not one per command.
// A device that answers none of the configuration commands is not taken for
// a configured one: the link is closed and the port named, without a wait
// per command.
TEST_F(Controller, ADeviceThatAnswersNothingIsClosedAndNamed) {
    DeviceEmulator& device = Device("answers off\n");
    doc.settings.edgeCount = 12;
    const auto start = std::chrono::steady_clock::now();
    controller.OnConditions();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(controller.LinkOpen());
    EXPECT_EQ(controller.State(), ControllerState::kIdle);
    EXPECT_LT(took, 2s);
    EXPECT_TRUE(device.WaitForCommand("PREP", 1, 2s));
    EXPECT_EQ(host.messages,
              std::vector<std::string>{
                  "COM5 の装置が応答しません。装置の電源と接続を確かめてください。"});
}

// OK asked for the device: a port that does not open or a silent device is
// said in a box. Cancel did not: nothing is said but the state (the window's
// state pane says no device is connected).
TEST_F(Controller, OnlyOkSaysThatTheDeviceIsMissing) {
    const struct {
        const char* what;
        bool ok;
        bool device;  // a silent device on the port, else no port at all
        size_t boxes;
    } cases[] = {{"OK, no port", true, false, 1},
                 {"OK, silent device", true, true, 1},
                 {"Cancel, no port", false, false, 0},
                 {"Cancel, silent device", false, true, 0}};
    Device("answers off\n");  // COM5; COM7 is not there
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.settings.portNumber = c.device ? 5 : 7;
        host.messages.clear();
        host.dialogOk = c.ok;
        controller.OnConditions();
        EXPECT_FALSE(controller.LinkOpen());
        EXPECT_FALSE(controller.LinkLost());
        EXPECT_EQ(host.messages.size(), c.boxes);
    }
}

// One answer is enough: a device that answers late is still configured.
TEST_F(Controller, ADeviceThatAnswersOnlyTheLastCommandIsKept) {
    Device("answers off\nexpect PREP\nsend OK\\r\\n\n");
    controller.OnConditions();
    EXPECT_TRUE(controller.LinkOpen());
    EXPECT_TRUE(host.messages.empty());
}

// Closing and reopening the link through the conditions command, as the
// window does, with a report of the old link still waiting: it is ignored.
TEST_F(Controller, AReportOfAnEarlierLinkIsIgnored) {
    Device();
    Open();
    controller.OnNext();  // its answers come as a report of this link
    PostedMessage old;
    ASSERT_TRUE(sink.WaitNext(old, 2s));  // held back, as a busy window would
    controller.OnConditions();            // closes and reopens
    ASSERT_TRUE(controller.LinkOpen());
    const size_t statusBefore = host.status.size();
    controller.OnMessage(old);
    EXPECT_EQ(host.status.size(), statusBefore);  // nothing walked
    LinkMessage failure{kFailureMessage, old.link, "NG(1)"};
    controller.OnMessage(failure);
    EXPECT_TRUE(controller.LinkOpen());  // a stale failure does not stop the new link
    EXPECT_TRUE(host.messages.empty());
    controller.OnNext();
    PumpQuiet();
    EXPECT_TRUE(controller.LinkOpen());
}

TEST_F(Controller, ALinkFailureKeepsTheJumps) {
    Device(
        "expect STAR\nsleep 20\nputd 2 1000000\nsleep 20\nputd 1 1500000\n"
        "expect STAR\nsleep 20\nputd 2 2000000\nsleep 20\nhangup\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == 1; }));
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return !controller.LinkOpen(); }));
    EXPECT_EQ(controller.State(), ControllerState::kIdle);
    // Said once, with the port and the read step's code; no box.
    EXPECT_EQ(host.left, std::vector<std::string>{"COM5 NG(1)"});
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    // The take-off in the air is gone with the device; the jump is kept and
    // can be saved.
    EXPECT_EQ(doc.series.instants, (std::vector<uint32_t>{1000000, 1500000}));
    EXPECT_FALSE(doc.phase.ResultSaved());
    EXPECT_TRUE(controller.LinkLost());
    EXPECT_TRUE(controller.IsCommandEnabled(Command::kConditions));
    EXPECT_FALSE(controller.IsCommandEnabled(Command::kNext));
}

// The device is unplugged after one jump of three and plugged in again: the
// series goes on as if nothing had happened and completes at three.
TEST_F(Controller, TheSeriesGoesOnWhenTheDeviceComesBack) {
    DeviceEmulator& first =
        Device("expect STAR\nsleep 20\nputd 2 1000000\nsleep 20\nputd 1 1500000\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == 1; }));
    first.Stop();
    ASSERT_TRUE(PumpUntil([&] { return controller.LinkLost(); }));
    EXPECT_FALSE(doc.phase.ResultSaved());
    EXPECT_FALSE(controller.Reconnect());  // nothing there yet: nothing shown
    const size_t shown = host.messages.size();
    Device(
        "expect STAR\nsleep 20\nputd 2 3000000\nsleep 20\nputd 1 3400000\n"
        "expect STAR\nsleep 20\nputd 2 5000000\nsleep 20\nputd 1 5450000\n");
    ASSERT_TRUE(controller.Reconnect());
    EXPECT_TRUE(controller.LinkOpen());
    EXPECT_FALSE(controller.LinkLost());
    EXPECT_TRUE(doc.phase.ResultSaved());  // as before the failure: one jump of three
    PumpQuiet();
    for (uint32_t n : {2u, 3u}) {
        controller.OnNext();
        ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == n; })) << n;
    }
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(doc.phase.ResultSaved());  // complete
    EXPECT_EQ(host.messages.size(), shown);
    EXPECT_EQ(doc.series.instants,
              (std::vector<uint32_t>{1000000, 1500000, 3000000, 3400000, 5000000, 5450000}));
}

// Line noise without a line end in front of a reply costs only the noise.
TEST_F(Controller, NoiseInFrontOfAReplyDoesNotSwallowIt) {
    Device(
        "expect STAR\nsend \\x01\\x02\nsleep 20\nputd 2 1000000\nsleep 20\n"
        "send \\xFF\nputd 1 1500000\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == 1; }));
    EXPECT_TRUE(host.HasStatus("Noise[01 02]"));
    EXPECT_TRUE(host.HasStatus("Noise[FF]"));
    EXPECT_EQ(doc.series.instants, (std::vector<uint32_t>{1000000, 1500000}));
}

// What the controller writes down: every change, in order, and a failure
// said once until recording works again.
class ScriptedRecorder : public SeriesRecorder {
public:
    bool Record(const ResultSet& series, const SeriesTerms&) override {
        records.push_back(series.instants);
        return works;
    }
    bool RecordCapture(uint8_t user, uint32_t timeUs) override {
        captures.emplace_back(user, timeUs);
        return works;
    }
    void CapturesApplied() override {}
    bool MarkFiled() override { return works; }
    uint32_t UnsafeJumps() override { return works ? 0 : 1; }
    std::string FailureText() const override { return "cannot record"; }
    std::string TakeNotice() override { return std::string(); }
    std::vector<std::pair<uint8_t, uint32_t>> captures;
    std::vector<std::vector<uint32_t>> records;
    bool works = true;
};

TEST_F(Controller, EveryChangeOfTheSeriesIsRecordedAndAFailureSaidOnce) {
    Device(
        "expect STAR\nsleep 20\nputd 2 1000000\nsleep 20\nputd 1 1100000\n"
        "sleep 20\nputd 2 2000000\nsleep 20\nputd 1 2500000\n");
    ScriptedRecorder recorder;
    recorder.works = false;
    controller.SetRecorder(&recorder);
    doc.settings.unweightCancelMs = 200;
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == 1; }));
    using V = std::vector<uint32_t>;
    // Unweighting: the take-off comes and goes before the real jump.
    const std::vector<V> expected = {V{}, V{1000000}, V{}, V{2000000}, V{2000000, 2500000}};
    ASSERT_GE(recorder.records.size(), expected.size());
    EXPECT_EQ(std::vector<V>(recorder.records.end() - 5, recorder.records.end()), expected);
    EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), "cannot record"), 1);
    // The jumps not yet safe stay said in the status bar until recording works.
    EXPECT_NE(host.warning.find("記録できていない跳躍が 1 回"), std::string::npos) << host.warning;
    recorder.works = true;
    controller.OnRedo();
    EXPECT_TRUE(host.warning.empty());
    recorder.works = false;
    controller.OnRedo();
    EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), "cannot record"), 2);
}

TEST_F(Controller, AFailedOpenEndsTheConditionsCommand) {
    controller.OnConditions();  // no device on COM5
    EXPECT_FALSE(controller.LinkOpen());
    EXPECT_EQ(controller.State(), ControllerState::kIdle);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error No. [2] : GetLastError"});
}

TEST_F(Controller, TheDialogChangesTheSettingsOnlyOnOk) {
    Device();
    host.dialogOk = false;
    host.edit = [](MeasurementSettings& s) { s.jumpsPerSet = 7; };
    Open();
    EXPECT_EQ(doc.settings.jumpsPerSet, 3u);
    EXPECT_TRUE(host.cleared.empty());
    host.dialogOk = true;
    host.edit = [](MeasurementSettings& s) {
        s.jumpsPerSet = 7;
        s.edgeCount = 9;  // not the dialog's: stays
    };
    controller.OnConditions();
    PumpQuiet();
    EXPECT_EQ(doc.settings.jumpsPerSet, 7u);
    EXPECT_EQ(doc.settings.edgeCount, 3);
    EXPECT_EQ(doc.graphJumpCount, 7u);
    EXPECT_EQ(host.cleared, std::vector<bool>{false});
}

// The instant lists that next and redo leave, with the link closed (the
// commands still run and show the send failures).
TEST_F(Controller, NextAndRedoEditTheInstants) {
    struct Case {
        const char* name;
        bool redo;
        std::vector<uint32_t> before, after;
    };
    const Case cases[] = {
        {"redo with a pending take-off", true, {1, 2, 3}, {1, 2}},
        {"redo after two jumps", true, {1, 2, 3, 4}, {1, 2}},
        {"redo on nothing", true, {}, {}},
        {"next with a pending take-off", false, {1, 2, 3}, {1, 2}},
        {"next after a jump", false, {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        doc.series.instants = c.before;
        doc.series.startTime = {};
        host.messages.clear();
        c.redo ? controller.OnRedo() : controller.OnNext();
        EXPECT_EQ(doc.series.instants, c.after) << c.name;
        EXPECT_EQ(controller.State(), ControllerState::kStarted) << c.name;
        EXPECT_EQ(host.messages.size(), 2u) << c.name;  // PREP and STAR: −54
        const bool stamped = doc.series.startTime[1] != 0;
        EXPECT_EQ(stamped, !c.redo && c.after.empty()) << c.name;
    }
}

TEST_F(Controller, NextOnACompleteUnsavedSeriesAsksFirst) {
    doc.series.instants = {1, 2, 3, 4, 5, 6};
    doc.phase.Finish();
    host.answers = {false};
    controller.OnNext();
    EXPECT_EQ(host.questions,
              std::vector<std::string>{
                  "計測結果が保存されていません。データを上書きしてよろしいですか？"});
    EXPECT_EQ(doc.series.instants.size(), 6u);
    EXPECT_EQ(controller.State(), ControllerState::kIdle);
    EXPECT_TRUE(host.messages.empty());  // nothing was sent
    host.answers = {true};
    controller.OnNext();
    EXPECT_TRUE(doc.phase.ResultSaved());
    EXPECT_TRUE(doc.series.instants.empty());
    EXPECT_EQ(host.cleared, std::vector<bool>{true});
}

// The unweighting threshold is ms x 1000 as an unsigned 32-bit product:
// near the counter's limit a landing is dropped up to and including the
// threshold, and a time above 4294967 ms wraps the product (as the stations'
// arithmetic does; the dialog and the command line keep it in range).
TEST_F(Controller, TheUnweightingThresholdNearThe32BitLimit) {
    const struct {
        uint32_t ms;
        uint32_t takeOff, landing;
        bool stored;
    } cases[] = {
        {200, 1000000, 1200000, false},
        {200, 1000000, 1200001, true},
        {4294967, 1000000, 1000000u + 4294967000u, false},  // exactly the threshold
        {4294967, 1000000, 1000000u + 4294967001u, true},   // one above
        {4294967, 1000000, 999999, true},                   // 2^32 - 1 apart
        {1000, 4294900000u, 1000000, true},                 // wrapped: 1 067 296 us
        {1000, 4294900000u, 900000, false},                 // wrapped: 967 296 us
        {4294968, 1000000, 1000704, false},                 // product wraps to 704
        {4294968, 1000000, 1000705, true},
    };
    for (const auto& c : cases) {
        char script[160];
        std::snprintf(script, sizeof script,
                      "expect STAR\nsleep 10\nputd 2 %u\nsleep 10\nputd 1 %u\n", c.takeOff,
                      c.landing);
        ScriptedStation station(c.ms);
        station.controller.SetFlightLimitUs(UINT32_MAX);  // the threshold alone decides here
        ASSERT_TRUE(station.Play(script));
        const test::EditableDocument& d = station.doc;
        EXPECT_EQ(d.series.GetJumpCount(), c.stored ? 1u : 0u) << c.ms << " " << c.landing;
    }
}

TEST_F(Controller, EnablingFollowsTheState) {
    using C = MeasurementController;
    using S = ControllerState;
    const struct {
        S state;
        bool conditions, next, redo;
    } cases[] = {{S::kIdle, true, false, false},
                 {S::kStarted, true, true, true},
                 {S::kCapturing, false, true, true},
                 {S::kPrepared, true, true, true}};
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.state);
        EXPECT_EQ(C::CommandEnabled(c.state, Command::kConditions), c.conditions) << n;
        EXPECT_EQ(C::CommandEnabled(c.state, Command::kNext), c.next) << n;
        EXPECT_EQ(C::CommandEnabled(c.state, Command::kRedo), c.redo) << n;
    }
}

TEST_F(Controller, AutoRangesWidenSnapAndRaiseTheJumpCount) {
    MeasurementSettings& s = doc.settings;
    s.graphRangeType = {1, 1, 3};
    s.effectiveRangeUpper = {1.0f, 1.0f, 60.0f};
    s.effectiveRangeLower = {-1.0f, -1.0f, 20.0f};
    SeriesStatistics st;
    st.flight.maximum = 0.6;
    st.flight.minimum = 0.4;
    st.height.maximum = 0.5;
    st.height.minimum = -2.0;
    doc.graphJumpCount = 1;
    doc.series.instants = {1, 2, 3, 4};
    using C = MeasurementController;
    EXPECT_TRUE(C::AutoRanges(doc, st, false));
    EXPECT_EQ(doc.graphJumpCount, 2u);
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[0], 1.0f);   // inside: kept
    EXPECT_FLOAT_EQ(s.effectiveRangeLower[1], -2.0f);  // widened
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[2], 60.0f);  // manual: untouched
    EXPECT_FALSE(C::AutoRanges(doc, st, false));
    EXPECT_TRUE(C::AutoRanges(doc, st, true));  // snaps to the data
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[0], 0.6f);
    EXPECT_FLOAT_EQ(s.effectiveRangeLower[0], 0.4f);
    // Equal extremes (power: all 0) snap even when widening.
    s.graphRangeType[2] = 1;
    EXPECT_TRUE(C::AutoRanges(doc, st, false));
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[2], 0.0f);
}

// What the device sends cannot make the station store a jump that did not
// happen or wait for ever: a time that is not digits, a flight beyond the
// limit, noise that outgrows the assembly area, a refused start, a flight
// at the unweighting threshold. Each case says what the screen says.
std::string Repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

TEST_F(Controller, TheDeviceCannotMakeTheStationLieOrStall) {
    struct Case {
        const char* what;
        std::string afterTakeOff;  // script steps after "putd 2 1000000"
        std::vector<uint32_t> instants;
        const char* notice;  // a part of what the status line says, or nullptr
        ControllerState state;
    } cases[] = {
        {"letters",
         "send PUTD,  1,  2,abc\\r\\n",
         {},
         "着地の応答が読めませんでした",
         ControllerState::kPrepared},
        {"minus one",
         "send PUTD,  1,  2,-1\\r\\n",
         {},
         "着地の応答が読めませんでした",
         ControllerState::kPrepared},
        {"a NUL inside",
         "send PUTD,  1,  2,15\\x0000000\\r\\n",
         {},
         "着地の応答が読めませんでした",
         ControllerState::kPrepared},
        {"43 bytes of noise first",
         "send ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZPUTD,  1,  2,1500000\\r\\n",
         {1000000, 1500000},
         nullptr,
         ControllerState::kPrepared},
        {"a run of CRs first",
         "send " + Repeat("\\r", 70) + "PUTD,  1,  2,1500000\\r\\n",
         {1000000, 1500000},
         nullptr,
         ControllerState::kPrepared},
        {"eleven seconds in the air",
         "putd 1 12000000",
         {},
         "上限の 10.000 秒",
         ControllerState::kCapturing},
        {"at the threshold", "putd 1 1200000", {}, "抜重", ControllerState::kCapturing},
    };
    for (const Case& c : cases) {
        ScriptedStation station(200);
        ASSERT_TRUE(station.Play("expect STAR\nsleep 10\nputd 2 1000000\nsleep 10\n" +
                                 c.afterTakeOff + "\n"))
            << c.what;
        const test::EditableDocument& d = station.doc;
        const RecordingHost& h = station.host;
        const MeasurementController& m = station.controller;
        const std::vector<uint32_t> expected = c.instants;
        EXPECT_EQ(d.series.instants, expected) << c.what;
        if (c.notice != nullptr) {
            EXPECT_TRUE(h.Noticed(c.notice))
                << c.what << " " << (h.notices.empty() ? "" : h.notices.back());
        }
        EXPECT_EQ(m.State(), c.state) << c.what;
    }
}

// NG while armed, before any take-off: the device did not start. Said, and
// the next arming is the operator's.
TEST_F(Controller, ARefusedStartIsSaid) {
    Device("expect PREP\nsleep 50\nanswers off\nexpect STAR\nsend OK\\r\\nNG\\r\\n");
    Open();
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return controller.StartRefused(); }));
    EXPECT_EQ(controller.State(), ControllerState::kPrepared);
    EXPECT_TRUE(host.Noticed("NG"));
    controller.OnNext();
    EXPECT_FALSE(controller.StartRefused());
}

// A drop jump: armed, the landing from the box comes first and a take-off
// before it is not the jump's; the take-off after it ends the contact and
// the next landing the flight. A redo takes the attempt's landing from the
// box with it, Ctrl+Z brings it back; the journal keeps the landings.
TEST_F(Controller, ADropJumpBeginsWithTheLandingFromTheBox) {
    Device(
        "expect STAR\n"
        "sleep 20\nputd 2 900000\n"                             // before the box: ignored
        "sleep 20\nputd 1 1000000\n"                            // off the box
        "sleep 20\nputd 2 1200000\nsleep 20\nputd 1 1700000\n"  // 0.2 s contact, 0.5 s flight
        "expect STAR\n"
        "sleep 20\nputd 1 3000000\nsleep 20\nputd 2 3250000\nsleep 20\nputd 1 3700000\n"
        "expect STAR\n"
        "sleep 20\nputd 1 5000000\n");  // on the mat for the third
    doc.jumpType = JumpType::kDj;
    doc.dropCm = 40;
    controller.InitialUpdate();
    PumpQuiet();
    ASSERT_TRUE(controller.LinkOpen());
    EXPECT_EQ(doc.series.type, JumpType::kDj);
    EXPECT_EQ(doc.series.dropCm, 40u);
    for (uint32_t jump = 1; jump <= 2; ++jump) {
        controller.OnNext();
        ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == jump; })) << jump;
        PumpQuiet(100ms);
    }
    EXPECT_EQ(doc.series.instants, (std::vector<uint32_t>{1200000, 1700000, 3250000, 3700000}));
    EXPECT_EQ(doc.series.drops, (std::vector<uint32_t>{1000000, 3000000}));
    EXPECT_NEAR(DropJumps::Of(doc.series, 1).contactSeconds, 0.2, 1e-9);
    EXPECT_NEAR(DropJumps::Of(doc.series, 2).contactSeconds, 0.25, 1e-9);
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.drops.size() == 3; }));
    EXPECT_FALSE(controller.CanUndoRedo());
    controller.OnRedo();  // the third attempt and the second jump go
    EXPECT_EQ(doc.series.GetJumpCount(), 1u);
    EXPECT_EQ(doc.series.drops, (std::vector<uint32_t>{1000000}));
    ASSERT_TRUE(controller.CanUndoRedo());
    controller.OnUndoRedo();
    EXPECT_EQ(doc.series.drops, (std::vector<uint32_t>{1000000, 3000000}));
    EXPECT_EQ(doc.series.GetJumpCount(), 2u);
}

// A drop jump whose take-off the device dates before its landing from the
// box (or long after it) is no jump: the landing from the box is given up
// and said, the take-off too; the next landing and take-off make the jump.
TEST_F(Controller, ADropJumpWithAnImpossibleContactIsRefused) {
    Device(
        "expect STAR\n"
        "sleep 20\nputd 1 1000000\n"  // off the box
        "sleep 20\nputd 2 900000\n"   // a take-off before it
        "sleep 20\nputd 1 1300000\n"  // taken as the landing from the box
        "sleep 20\nputd 2 1500000\nsleep 20\nputd 1 2000000\n");
    doc.jumpType = JumpType::kDj;
    doc.dropCm = 40;
    controller.InitialUpdate();
    PumpQuiet();
    ASSERT_TRUE(controller.LinkOpen());
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return doc.series.GetJumpCount() == 1; }));
    EXPECT_EQ(doc.series.drops, (std::vector<uint32_t>{1300000}));
    EXPECT_EQ(doc.series.instants, (std::vector<uint32_t>{1500000, 2000000}));
    EXPECT_NEAR(DropJumps::Of(doc.series, 1).contactSeconds, 0.2, 1e-9);
    ASSERT_FALSE(host.notices.empty());
    bool said = false;
    for (const std::string& n : host.notices)
        said = said || n.find("4294.867") != std::string::npos;
    EXPECT_TRUE(said) << host.notices.front();
}

// A timed rebound test of 2 s: its time runs from the first take-off on
// the device's clock; the dialog's count does not end it; a landing after
// the time ends it and is not counted. The host ends a test whose athlete
// stopped, a take-off in the air at that moment not counted either.
TEST_F(Controller, ATimedReboundTestEndsAtItsTimeOnTheDevicesClock) {
    Device(
        "expect STAR\n"
        "sleep 20\nputd 2 1000000\nsleep 20\nputd 1 1400000\n"
        "expect STAR\n"
        "sleep 20\nputd 2 1600000\nsleep 20\nputd 1 2000000\n"
        "expect STAR\n"
        "sleep 20\nputd 2 2200000\nsleep 20\nputd 1 2600000\n"
        "expect STAR\n"
        "sleep 20\nputd 2 2700000\nsleep 20\nputd 1 3000001\n");  // lands 2.000001 s on
    doc.settings.jumpsPerSet = 2;  // the dialog's count: not the test's
    doc.jumpType = JumpType::kRjTime;
    doc.testSeconds = 2;
    controller.InitialUpdate();
    PumpQuiet();
    ASSERT_TRUE(controller.LinkOpen());
    ASSERT_TRUE(controller.TimedTest());
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return controller.TimeUp(); }));
    PumpQuiet(100ms);
    EXPECT_EQ(doc.series.instants,
              (std::vector<uint32_t>{1000000, 1400000, 1600000, 2000000, 2200000, 2600000}));
    EXPECT_TRUE(controller.SeriesComplete());
    EXPECT_FALSE(doc.phase.ResultSaved());  // finished: waits to be saved
    EXPECT_EQ(controller.State(), ControllerState::kPrepared);
    // Bosco's power of the test: three flights of 0.4 s in 2 s.
    EXPECT_NEAR(*BoscoPower::Of(doc.series, 2.0), 9.81 * 9.81 * 1.2 * 2.0 / (4.0 * 3 * 0.8), 1e-9);

    ASSERT_TRUE(controller.ResetSeries(true));  // a new test
    EXPECT_FALSE(controller.TimeUp());
    controller.OnNext();
    doc.series.instants = {5000000, 5400000, 5600000};  // the athlete in the air
    controller.EndTimedTest();
    EXPECT_TRUE(controller.TimeUp());
    EXPECT_EQ(doc.series.instants, (std::vector<uint32_t>{5000000, 5400000}));
    // The end is said with the test's power: 9.81² · 0.4 · 2 / (4 · 1 · 1.6) W/kg.
    ASSERT_FALSE(host.notices.empty());
    EXPECT_NE(host.notices.back().find("平均パワー 12.03 W/kg"), std::string::npos)
        << host.notices.back();
}

// A device time-out before a timed test's time ends the test, incomplete:
// no power is said for a time it did not run, the host's end a second after
// the time does not make it complete, and the series can still be saved.
TEST_F(Controller, ATimedTestTheDeviceEndsEarlyIsOverButIncomplete) {
    Device(
        "expect STAR\n"
        "sleep 20\nputd 2 1000000\nsleep 20\nputd 1 1400000\n"
        "expect STAR\n"
        "sleep 20\nputd 2 1600000\nsleep 20\nputd 1 2000000\n"
        "expect STAR\nsleep 20\nsend TOUT\\r\\n\n");
    doc.jumpType = JumpType::kRjTime;
    doc.testSeconds = 15;
    controller.InitialUpdate();
    PumpQuiet();
    ASSERT_TRUE(controller.LinkOpen());
    controller.OnNext();
    ASSERT_TRUE(PumpUntil([&] { return controller.TimeUp(); }));
    PumpQuiet(100ms);
    EXPECT_EQ(doc.series.GetJumpCount(), 2u);
    EXPECT_TRUE(controller.TimedOut());
    EXPECT_FALSE(controller.SeriesComplete());
    controller.EndTimedTest();  // the host's clock: the time has passed since
    EXPECT_FALSE(controller.SeriesComplete());
    EXPECT_TRUE(controller.Saveable());
    EXPECT_FALSE(doc.phase.ResultSaved());
    for (const std::string& said : host.notices)
        EXPECT_EQ(said.find("W/kg"), std::string::npos) << said;
}

// Files what it is given, or refuses.
class RecordingArchive : public SeriesFiling {
public:
    bool SaveAs(const ResultSet&, const SeriesTerms&, const std::string& path,
                std::string&) override {
        saved.push_back(path);
        return true;
    }
    void Written(const ResultSet&, const SeriesTerms&, const std::string& path) override {
        saved.push_back(path);
    }
    bool Keep(const ResultSet& series, const SeriesTerms&, std::string& where,
              std::string& failure) override {
        if (!works) {
            failure = "cannot file";
            return false;
        }
        kept.push_back(series.instants);
        where = "/kept/" + std::to_string(kept.size()) + ".csv";
        return true;
    }
    std::vector<std::vector<uint32_t>> kept;
    std::vector<std::string> saved;
    bool works = true;
};

// Whoever asks, a series without a jump is never written: the save says so
// and the series, its phase and the journal stay as they were.
TEST_F(Controller, ASeriesWithoutAJumpIsNeverSaved) {
    RecordingArchive archive;
    controller.SetFiling(&archive);
    controller.InitialUpdate();
    doc.series.instants = {1000000};  // a take-off alone
    const SavePhase::Phase before = doc.phase.Now();
    EXPECT_EQ(controller.SaveSeries("/out/a.csv"), MeasurementController::SaveOutcome::kNoJump);
    EXPECT_TRUE(archive.saved.empty());
    EXPECT_EQ(doc.series.instants.size(), 1u);
    EXPECT_EQ(doc.phase.Now(), before);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find("/out/a.csv"), std::string::npos);
    doc.series.instants = {1000000, 1500000};
    const uint32_t trial = doc.series.trialNumber;
    EXPECT_EQ(controller.SaveSeries("/out/a.csv"), MeasurementController::SaveOutcome::kSaved);
    EXPECT_EQ(archive.saved, std::vector<std::string>{"/out/a.csv"});
    EXPECT_TRUE(doc.series.instants.empty());      // a new series begins:
    EXPECT_EQ(doc.series.trialNumber, trial + 1);  // the athlete's next trial
    EXPECT_EQ(doc.settings.trialNumber, trial + 1);
}

// A series taken back after a crash is finished, not replaced: the dialog's
// Cancel and its OK with the same subject and jumps keep it; anything else
// files it first, and a series that cannot be filed is not replaced.
TEST_F(Controller, ARestoredSeriesIsFinishedAndNeverDroppedUnfiled) {
    Device();
    RecordingArchive archive;
    controller.SetFiling(&archive);
    ResultSet restored;
    restored.startTime = {26, 12, 17, 9, 0, 0};
    restored.subjectNumber = restored.trialNumber = 1;
    restored.subjectWeightKg = 60.0f;
    restored.instants = {1000000, 1500000, 2000000, 2600000};
    const std::vector<uint32_t> jumps = restored.instants;
    host.dialogOk = false;
    controller.InitialUpdate(&restored, SeriesTerms{5, 150, "day-1"});
    EXPECT_EQ(doc.series.instants, jumps);
    EXPECT_EQ(doc.settings.jumpsPerSet, 5u);
    EXPECT_EQ(doc.settings.unweightCancelMs, 150u);
    EXPECT_EQ(doc.testingSession, "day-1");  // recorded under its session when saved
    EXPECT_TRUE(controller.UnsavedJumps());
    EXPECT_TRUE(doc.phase.ResultSaved());  // not finished: Enter measures on without a question
    host.dialogOk = true;
    controller.OnConditions();  // OK, nothing changed
    EXPECT_EQ(doc.series.instants, jumps);
    EXPECT_TRUE(archive.kept.empty());

    host.edit = [](MeasurementSettings& s) { s.trialNumber = 2; };
    archive.works = false;
    controller.OnConditions();  // a new series, but the jumps cannot be filed
    EXPECT_EQ(doc.series.instants, jumps);
    EXPECT_EQ(doc.settings.trialNumber, 1u);
    EXPECT_NE(host.messages.back().find("cannot file"), std::string::npos);
    archive.works = true;
    controller.OnConditions();
    ASSERT_EQ(archive.kept.size(), 1u);
    EXPECT_EQ(archive.kept[0], jumps);
    EXPECT_TRUE(doc.series.instants.empty());
    EXPECT_EQ(doc.settings.trialNumber, 2u);
    EXPECT_NE(host.messages.back().find("/kept/1.csv"), std::string::npos);
}

// A testing day moves from athlete to athlete without the dialog: the host
// writes the series itself and hands the path back, and the next athlete's
// series begins on the link that stays open. A write of a series that has
// changed since is not taken for it.
TEST_F(Controller, ATestingDayMovesOnWithoutTheDialog) {
    Device();
    RecordingArchive archive;
    controller.SetFiling(&archive);
    controller.InitialUpdate();
    ASSERT_TRUE(controller.LinkOpen());
    PumpQuiet();
    doc.series.instants = {1000000, 1500000};
    const SeriesTerms terms = controller.Terms();
    const uint32_t trial = doc.series.trialNumber;
    EXPECT_FALSE(controller.SeriesWritten("/out/a.csv", terms, 2));  // changed since
    EXPECT_TRUE(archive.saved.empty());
    EXPECT_TRUE(controller.UnsavedJumps());
    EXPECT_TRUE(controller.SeriesWritten("/out/a.csv", terms, 1));
    EXPECT_EQ(archive.saved, std::vector<std::string>{"/out/a.csv"});
    EXPECT_FALSE(controller.UnsavedJumps());
    EXPECT_EQ(doc.settings.trialNumber, trial + 1);

    MeasurementSettings next = doc.settings;
    next.subjectNumber = 7;
    next.trialNumber = 4;
    next.jumpsPerSet = 5;
    doc.series.instants = {3000000, 3400000};  // jumps of the last athlete not yet saved
    EXPECT_TRUE(controller.BeginSubject(next));
    EXPECT_TRUE(controller.LinkOpen());
    EXPECT_EQ(archive.kept.size(), 1u);  // filed, never dropped
    EXPECT_TRUE(doc.series.instants.empty());
    EXPECT_EQ(doc.series.subjectNumber, 7u);
    EXPECT_EQ(doc.series.trialNumber, 4u);
    EXPECT_EQ(doc.settings.jumpsPerSet, 5u);
    archive.works = false;
    doc.series.instants = {5000000, 5400000};
    next.subjectNumber = 8;
    EXPECT_FALSE(controller.BeginSubject(next));  // cannot be filed: the athlete stays
    EXPECT_EQ(doc.series.subjectNumber, 7u);
    EXPECT_EQ(doc.series.instants.size(), 2u);
}

}  // namespace
}  // namespace brumo
