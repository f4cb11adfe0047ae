// SPDX-License-Identifier: GPL-3.0-or-later
// The station window on Qt's offscreen platform (or a real X server when
// DISPLAY is set, as in CI's Xvfb run), against the device emulator on a
// pseudo-terminal, with files in a temporary folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "app/DropProfilePanel.h"
#include "app/DropProfileView.h"
#include "app/HistoryWindow.h"
#include "core/DropJumps.h"
#include "device/PortSearch.h"
#include "dialogs/CCommDlg.h"
#include "dialogs/ControlId.h"
#include "files/CBrumoResultIo.h"
#include "library/AthleteGroups.h"
#include "library/LibraryImport.h"
#include "library/LibraryOutbox.h"
#include "library/LibrarySchema.h"
#include "library/TestingSessions.h"
#include "platform/Cp932.h"
#include "profile/StationProfile.h"
#include "tests/app/FrameDocument.h"
#include "tests/app/SessionStock.h"
#include "tests/app/StationHarness.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

using Recording = test::RecordingMessages;

class StationWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", fx.Dir().Join("config").c_str(), 1);
        std::filesystem::create_directories(fx.Dir().Join("data"));
        recorded.messages.clear();
    }
    CMainFrame& Frame(const std::string& script = "") {
        EmulatorOptions o;
        std::string error;
        EXPECT_TRUE(EmulatorScript::Parse(script, o.script, error)) << error;
        if (script.empty()) {
            o.waitMinMs = o.waitMaxMs = 30;
            o.flightMinMs = 400;
            o.flightMaxMs = 500;
            o.contactMinMs = o.contactMaxMs = reboundContactMs;
        }
        if (!deviceAdded) fx.AddDevice(5, o);
        deviceAdded = true;
        frame = test::StandInFrame(fx.Dir().Join("data/"), fx.Catalog(), recorded, jumps, dialogOk,
                                   chosen);
        return *frame;
    }
    bool Enabled(Command command) { return frame->Action(command)->isEnabled(); }
    // The picture a freshly made view draws of what is stored now, at the
    // view's size: what the window must show.
    QImage Reference() {
        MeasurementController& c = frame->Controller();
        MainViewDisplay fresh(doc, recorded, c.Statistics());
        fresh.Resize(frame->View()->size());
        fresh.SetInitialising(false);
        return fresh.Paint().copy();
    }
    // What the view paints next (the picture it put on the screen).
    QImage NextPainted() {
        bool painted = false;
        frame->View()->painted = [&] { painted = true; };
        const bool got = QTest::qWaitFor([&] { return painted; }, 3000);
        frame->View()->painted = nullptr;
        return got ? frame->View()->grab().toImage().convertToFormat(QImage::Format_RGB32)
                   : QImage();
    }
    bool Measure(uint32_t n) {
        if (!QTest::qWaitFor(
                [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 5000))
            return false;
        Key(Qt::Key_Return);
        return WaitJumps(n);
    }
    bool WaitJumps(uint32_t n) {
        return QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= n; }, 10000);
    }
    void Key(Qt::Key key) { QTest::keyClick(frame->View(), key); }
    // The data folder's library with athletes 1..`athletes` (a series each on
    // 2026-12-10) and the group "Three" of 1, 2 and 3; its path, empty (a
    // failure recorded) when it could not be made.
    QString StockThree(uint32_t athletes) {
        const QString path = QString::fromStdString(fx.Dir().Join("data/library.sqlite"));
        AthleteLibrary library;
        QString error;
        bool ok = library.Open(path, error);
        for (uint32_t n = 1; ok && n <= athletes; ++n) {
            AthleteLibrary::Recorded outcome{};
            ok = library.Record(test::SquadSeries(n, QDate(2026, 12, 10), 30.0, 1),
                                SeriesTerms{3, 200}, QString(), outcome, error);
        }
        ok = ok && AthleteGroups(library).Add(QStringLiteral("Three"), {1, 2, 3}, error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok ? path : QString();
    }

    test::LinkFixture fx;
    Recording recorded;
    test::FrameDocument doc{[this] { return &frame->Session(); }};
    std::unique_ptr<CMainFrame> frame;
    uint32_t jumps = 2;
    uint32_t reboundContactMs = 0;  // the emulator's athlete rebounds when set
    const bool dialogOk = true;
    std::string chosen;
    bool deviceAdded = false;
    PortSearch search;
};

// A club's server that does not answer: the save is done at once and the
// series waits, counted in the status bar; at the next start with the
// server answering it is sent and the count goes.
TEST_F(StationWindow, SeriesWaitingForTheClubsServerAreCounted) {
    struct Location {
        explicit Location(const char* uri) { setenv("BRUMO_LIBRARY", uri, 1); }
        ~Location() { unsetenv("BRUMO_LIBRARY"); }
    };
    {
        Location down("postgresql://brumo@%2Fno%2Fsuch%2Fsocket/x");
        CMainFrame& f = Frame();
        ASSERT_TRUE(Measure(1));
        ASSERT_TRUE(Measure(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));
        chosen = fx.Dir().Join("club");
        f.Action(Command::kSave)->trigger();
        EXPECT_FALSE(Enabled(Command::kSave));  // saved, whatever the server does
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.OutboxPane()->isHidden(); }, 10000));
        EXPECT_EQ(f.OutboxPane()->text(), QString::fromUtf8("サーバーへ送信待ち: 1 件"));
        frame.reset();
    }
    const char* server = std::getenv("BRUMO_TEST_POSTGRES");
    if (server == nullptr) GTEST_SKIP() << "the send itself needs BRUMO_TEST_POSTGRES (.ci/run)";
    int folded = 0;
    QString database, error;
    ASSERT_TRUE(LibrarySchema::SetUpServer(QString::fromLocal8Bit(server), folded, database, error))
        << error.toStdString();
    Location up(server);
    CMainFrame& f = Frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.OutboxPane()->isHidden(); }, 10000))
        << f.OutboxPane()->text().toStdString();
    EXPECT_EQ(LibraryOutbox(f.Library()).QueuedCount(), 0);
}

// The power formula is the user's choice in the Settings menu: the
// statistics follow at once, the profile keeps it (never the settings
// file), and the next start takes it back.
TEST_F(StationWindow, ThePowerFormulaIsChosenInTheMenuAndKept) {
    CMainFrame& f = Frame();
    ASSERT_TRUE(Measure(1));
    auto* harman = f.findChild<QAction*>(QStringLiteral("power-harman"));
    ASSERT_NE(harman, nullptr);
    EXPECT_TRUE(f.findChild<QAction*>(QStringLiteral("power-none"))->isChecked());
    EXPECT_EQ(f.Controller().Statistics().power.maximum, 0.0);
    harman->trigger();
    EXPECT_EQ(doc.Power(), PowerFormula::kHarman);
    EXPECT_GT(f.Controller().Statistics().power.maximum, 0.0);
    const std::string ini = fx.Dir().Join("data/BrumoTimer.ini");
    std::ifstream in(ini, std::ios::binary);
    const std::string settings{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(settings.find("harman"), std::string::npos);
    frame.reset();
    CMainFrame& again = Frame();
    EXPECT_EQ(doc.Power(), PowerFormula::kHarman);
    EXPECT_TRUE(again.findChild<QAction*>(QStringLiteral("power-harman"))->isChecked());
}

// Automatic arming (the profile's choice): after the operator's first
// Enter, each landing arms the next jump after the delay, counted down in
// the state pane; the finished series waits for the operator.
TEST_F(StationWindow, AutomaticArmingArmsAfterEachLandingUntilTheSeriesIsDone) {
    StationProfile::SetAutoArmMs(300);
    jumps = 3;
    CMainFrame& f = Frame();
    ASSERT_TRUE(Measure(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return f.StatePane()->text().contains(
                QString::fromUtf8("秒後に自動で計測を開始します"));
        },
        5000))
        << f.StatePane()->text().toStdString();
    ASSERT_TRUE(WaitJumps(3));  // no key pressed after the first
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));
    // Done: nothing is due, so no countdown runs and nothing arms again.
    EXPECT_FALSE(f.Session().ArmingDue());
    EXPECT_FALSE(f.StatePane()->text().contains(QString::fromUtf8("秒後に自動で計測を開始します")));
    EXPECT_EQ(f.Controller().State(), ControllerState::kPrepared);
    EXPECT_EQ(doc.Series().GetJumpCount(), 3u);
    StationProfile::SetAutoArmMs(-1);  // off again for the tests that follow
}

// Rebound jumps (the profile's choice in the Settings menu): one Enter, then
// the device is armed again at each landing; the series knows its mode.
TEST_F(StationWindow, ReboundJumpsNeedOneEnter) {
    reboundContactMs = 200;
    jumps = 3;
    CMainFrame& f = Frame();
    auto* rebound = f.findChild<QAction*>(QStringLiteral("rebound"));
    ASSERT_NE(rebound, nullptr);
    EXPECT_FALSE(rebound->isChecked());
    rebound->setChecked(true);
    EXPECT_TRUE(doc.Rebound());
    f.Controller().OnConditions();  // a new series, in the new mode
    ASSERT_TRUE(Measure(1));
    ASSERT_TRUE(WaitJumps(3));  // no key after the first
    EXPECT_TRUE(doc.Series().rebound);
    EXPECT_EQ(doc.Series().breaks, std::vector<uint32_t>{1});
    // Jumps 2 and 3 rebounded after about 0.2 s: the contact and RJ columns
    // hold them, and the screen is what a fresh view draws of the series.
    const SeriesStatistics& st = f.Controller().Statistics();
    EXPECT_NEAR(st.contact.mean, 0.2, 0.03);
    EXPECT_GT(st.rj.maximum, 0.0);
    EXPECT_EQ(st.rebound.jumps, 2u);
    EXPECT_EQ(f.Display().Paint().copy(), Reference());
    frame.reset();
    CMainFrame& again = Frame();
    EXPECT_TRUE(doc.Rebound());  // kept in the profile
    again.findChild<QAction*>(QStringLiteral("rebound"))->setChecked(false);
}

TEST_F(StationWindow, ASeriesWithEnterThenSaveAndTheCommandsEnabling) {
    CMainFrame& f = Frame();
    EXPECT_TRUE(f.Controller().LinkOpen());
    EXPECT_FALSE(Enabled(Command::kSave));  // nothing to save
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("番号1 山田 - BrumoTimerQv"));
    EXPECT_EQ(f.StatePane()->text(), QString::fromUtf8("レディ"));
    Key(Qt::Key_Return);
    EXPECT_EQ(f.StatePane()->text(), QString::fromUtf8("跳躍を待っています (1 / 2 回目)"));
    ASSERT_TRUE(WaitJumps(1));
    EXPECT_TRUE(f.StatusPane()->text().startsWith("Reply["));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    Key(Qt::Key_F12);
    ASSERT_TRUE(WaitJumps(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));  // complete
    EXPECT_EQ(f.StatePane()->text(),
              QString::fromUtf8("計測が終わりました。保存してください (2 回)"));
    chosen = fx.Dir().Join("run1");
    f.Action(Command::kSave)->trigger();
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.questions.empty());     // complete: saved without a question
    EXPECT_FALSE(Enabled(Command::kSave));       // saved
    EXPECT_TRUE(doc.Series().instants.empty());  // a fresh series on the screen
    EXPECT_EQ(
        f.statusBar()->currentMessage(),
        QString::fromUtf8("保存しました: ") + QString::fromStdString(fx.Dir().Join("run1.csv")));
    ResultSet saved;
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(fx.Dir().Join("run1.csv"), saved, error))
        << error;  // path rule
    EXPECT_EQ(saved.GetJumpCount(), 2u);
    EXPECT_EQ(saved.subjectName, Cp932::Bytes("山田"));
    EXPECT_EQ(doc.Series().trialNumber, saved.trialNumber + 1);  // the athlete's next trial
    // One series however often it comes back: loaded, handed over,
    // double-clicked in the history, imported.
    chosen = fx.Dir().Join("run1.csv");
    f.Action(Command::kLoad)->trigger();
    f.OpenFile(fx.Dir().Join("run1.csv"));
    f.ShowHistory();
    ASSERT_NE(f.History(), nullptr);
    f.History()->openSeries(fx.Dir().Join("run1.csv"));
    AthleteLibrary other;
    QString failure;
    ASSERT_TRUE(other.Open(f.Library().Path(), failure)) << failure.toStdString();
    const LibraryImport::Outcome imported = LibraryImport::Run(other, {fx.Dir().Join("run1.csv")});
    EXPECT_EQ(imported.known, 1u);
    EXPECT_EQ(other.History(1, failure).size(), 1u) << failure.toStdString();
}

// A series the athlete could not finish is saved after a question that says
// how many of how many; No keeps it.
TEST_F(StationWindow, APartialSeriesIsSavedAfterAQuestion) {
    jumps = 5;
    CMainFrame& f = Frame();
    ASSERT_TRUE(Measure(1));
    ASSERT_TRUE(Measure(2));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    ASSERT_TRUE(Enabled(Command::kSave));
    chosen = fx.Dir().Join("partial");
    recorded.answers = {false};
    f.Action(Command::kSave)->trigger();
    EXPECT_EQ(recorded.questions,
              std::vector<std::string>{"計測は 5 回中 2 回です。この 2 回を保存しますか？"});
    EXPECT_EQ(doc.Series().GetJumpCount(), 2u);
    recorded.answers = {true};
    f.Action(Command::kSave)->trigger();
    ResultSet saved;
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(fx.Dir().Join("partial.csv"), saved, error)) << error;
    EXPECT_EQ(saved.GetJumpCount(), 2u);
}

// After a redo the statistics (and the automatic ranges) describe the jumps
// still stored, as a fresh computation does; Ctrl+Z takes the redo back,
// and when that finishes the series the device is prepared, not armed.
TEST_F(StationWindow, RedoRecomputesAndCtrlZTakesItBack) {
    jumps = 3;
    CMainFrame& f = Frame();
    for (uint32_t n = 1; n <= 3; ++n) ASSERT_TRUE(Measure(n)) << n;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    const std::vector<uint32_t> three = doc.Series().instants;
    EXPECT_FALSE(Enabled(Command::kUndo));
    Key(Qt::Key_Space);  // redo the third
    ASSERT_EQ(doc.Series().GetJumpCount(), 2u);
    JumpStatistics flight, height, power;
    int32_t error = 0;
    ASSERT_TRUE(doc.Series().ComputeStatistics(flight, height, power, error));
    const SeriesStatistics& shown = f.Controller().Statistics();
    EXPECT_EQ(shown.flight.mean, flight.mean);
    EXPECT_EQ(shown.height.maximum, height.maximum);
    EXPECT_EQ(shown.height.maximumPosition, height.maximumPosition);
    EXPECT_EQ(doc.Settings().effectiveRangeUpper[1], static_cast<float>(height.maximum));
    EXPECT_EQ(doc.Settings().effectiveRangeLower[1], static_cast<float>(height.minimum));
    ASSERT_TRUE(Enabled(Command::kUndo));
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Series().instants, three);
    EXPECT_EQ(f.Controller().State(), ControllerState::kPrepared);
    EXPECT_TRUE(Enabled(Command::kSave));
    EXPECT_FALSE(Enabled(Command::kUndo));
}

// A file handed to the station (its command line, a later start) loads as
// the load command does: the question first while a jump is unsaved.
TEST_F(StationWindow, AFileHandedOverLoadsAsTheLoadCommandDoes) {
    const ResultSet three = test::ThreeJumps();
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(fx.Dir().Join("three.csv"), three, error));
    CMainFrame& f = Frame();
    ASSERT_TRUE(Measure(1));  // one jump, not saved
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    recorded.answers = {false};
    f.OpenFile(fx.Dir().Join("three.csv"));
    EXPECT_EQ(recorded.questions.size(), 1u);
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);  // kept: the answer was No
    recorded.answers = {true};
    f.OpenFile(fx.Dir().Join("three.csv"));
    EXPECT_EQ(doc.Series().instants, three.instants);
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("three.csv")));
    EXPECT_TRUE(Enabled(Command::kExportReport));
}

// Ctrl+O is the load command (the file shows in the view and the title);
// a loaded series that is not changed is on the disk already: Enter begins
// anew and closing asks nothing.
TEST_F(StationWindow, CtrlOLoadsAResultFileAndItNeedsNoQuestion) {
    const ResultSet three = test::ThreeJumps();
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(fx.Dir().Join("three.csv"), three, error));
    CMainFrame& f = Frame();
    chosen = fx.Dir().Join("three.csv");
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 3000));
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(doc.Series().instants, three.instants);
    EXPECT_EQ(f.windowTitle(),
              QString::fromUtf8("three.csv \u2014 番号7 跳躍 花子 - BrumoTimerQv"));
    EXPECT_TRUE(Enabled(Command::kSave));
    Key(Qt::Key_Return);
    EXPECT_TRUE(recorded.questions.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc.Series().GetJumpCount() == 0; }, 3000));
    EXPECT_FALSE(f.windowTitle().contains(QStringLiteral("three.csv")));
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(doc.Series().instants, three.instants);
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(recorded.questions.empty());
}

// A name typed without ".csv" is saved as name.csv: when that file is there,
// it is asked about before it is replaced; No keeps it and the series.
TEST_F(StationWindow, SavingOverAFileNamedWithoutItsSuffixAsksFirst) {
    CMainFrame& f = Frame();
    for (uint32_t n = 1; n <= 2; ++n) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
        Key(Qt::Key_Return);
        ASSERT_TRUE(WaitJumps(n));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));
    const std::string target = fx.Dir().Join("run1.csv");
    std::ofstream(target) << "precious";
    chosen = fx.Dir().Join("run1");
    recorded.answers = {false};
    f.Action(Command::kSave)->trigger();
    EXPECT_EQ(recorded.questions,
              std::vector<std::string>{target + " は既に存在します。\r\n上書きしますか？"});
    std::ifstream kept(target);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "precious");
    EXPECT_EQ(doc.Series().GetJumpCount(), 2u);
    EXPECT_TRUE(Enabled(Command::kSave));
    recorded.answers = {true};
    f.Action(Command::kSave)->trigger();
    ResultSet saved;
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(target, saved, error)) << error;
    EXPECT_EQ(saved.GetJumpCount(), 2u);
}

// Behind the start-up dialog the axis is already divided by the configured
// jumps: the picture there is the empty series as configured, not "0 (回)".
TEST_F(StationWindow, ThePictureBehindTheStartUpDialogIsLaidOut) {
    {
        // The settings file of a station that measures seven jumps.
        CBrumoTimerQvDoc file(recorded, [this] { return fx.Dir().Join("data/"); });
        ASSERT_TRUE(file.LoadSettings());
        MeasurementSettings seven = file.Settings();
        seven.jumpsPerSet = 7;
        file.TakeSettings(seven);
        file.StoreSettings();
    }
    fx.AddDevice(5, {});
    deviceAdded = true;
    frame = std::make_unique<CMainFrame>([this] { return fx.Dir().Join("data/"); }, &fx.Catalog());
    frame->messageBox = [this](const std::string& t, bool e) { recorded.ShowMessage(t, e); };
    ASSERT_TRUE(frame->LoadSettings());
    QImage behind, expected;
    frame->conditionsDialog = [&](MeasurementSettings&) {
        EXPECT_EQ(doc.GraphJumpCount(), 7u);
        behind = frame->Display().Paint().copy();
        expected = Reference();
        return false;
    };
    frame->resize(1024, 768);
    frame->show();
    frame->InitialUpdate();
    ASSERT_FALSE(behind.isNull());
    EXPECT_EQ(behind, expected);
}

// After a save the screen shows the fresh empty series at once.
TEST_F(StationWindow, ThePictureAfterASaveIsTheEmptySeries) {
    CMainFrame& f = Frame();
    ASSERT_TRUE(Measure(1));
    ASSERT_TRUE(Measure(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Display().Pending().isEmpty(); }, 3000));
    chosen = fx.Dir().Join("saved");
    QImage shown;
    f.View()->painted = [&] { shown = f.Display().Paint().copy(); };
    f.Action(Command::kSave)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isNull(); }, 3000))
        << "no repaint after the save";
    f.View()->painted = nullptr;
    ASSERT_TRUE(doc.Series().instants.empty());
    EXPECT_EQ(shown, Reference());
}

// A redo after a complete jump: the graphs show the stored jumps only, and
// the next jump takes the discarded one's place (three jumps, three points).
TEST_F(StationWindow, ThePictureAfterARedoShowsTheStoredJumps) {
    jumps = 5;
    CMainFrame& f = Frame();
    for (uint32_t n = 1; n <= 3; ++n) ASSERT_TRUE(Measure(n));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    Key(Qt::Key_Space);
    ASSERT_EQ(doc.Series().GetJumpCount(), 2u);
    ASSERT_TRUE(WaitJumps(3));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    f.Display().MarkChanged();
    EXPECT_EQ(f.Display().Paint().copy(), Reference());
}

// What reaches the screen after each landing is the stored series as a
// fresh view draws it: a landing composes and shows only what changed (the
// new segments and the numbers), and nothing else may be left stale. The
// first landings also change the automatic ranges (a whole new picture).
TEST_F(StationWindow, TheScreenAfterEachLandingIsTheStoredSeries) {
    jumps = 8;
    CMainFrame& f = Frame();
    QWidget* view = f.View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, 5000));
    for (uint32_t n = 1; n <= 8; ++n) {
        ASSERT_TRUE(Measure(n));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Display().Pending().isEmpty(); }, 3000)) << n;
        // Any repaint still asked for is painted and flushed now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const QPoint at = view->mapTo(&f, QPoint(0, 0));
        const QImage screen =
            f.screen()
                ->grabWindow(f.winId(), at.x(), at.y(), view->width(), view->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen, Reference()) << "after landing " << n;
    }
}

// A resize while a jump is armed waits for the landing, then the picture is
// laid out at the new size; nothing beyond an older picture shows black.
TEST_F(StationWindow, AResizeWhileArmedIsLaidOutAfterTheLanding) {
    jumps = 5;
    // The jumps come from this test, when it says: the armed device waits.
    EmulatorOptions silent;
    silent.waitMinMs = silent.waitMaxMs = 10000000;
    DeviceEmulator& device = fx.AddDevice(5, silent);
    deviceAdded = true;
    auto jump = [&](uint32_t takeOffUs) {
        device.Send("PUTD,  2,  1," + std::to_string(takeOffUs) + "\r\n");
        device.Send("PUTD,  1,  2," + std::to_string(takeOffUs + 450000) + "\r\n");
    };
    CMainFrame& f = Frame();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    Key(Qt::Key_Return);
    jump(1000000);
    ASSERT_TRUE(WaitJumps(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    Key(Qt::Key_Return);
    ASSERT_EQ(f.Controller().State(), ControllerState::kStarted);
    const QSize before = f.View()->size();
    f.resize(f.width() + 120, f.height() + 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.View()->size() != before; }, 3000));
    ASSERT_EQ(f.Controller().State(),
              ControllerState::kStarted);  // no jump until this test sends one
    const QImage waiting = NextPainted();
    ASSERT_FALSE(waiting.isNull());
    const QRect beyond(QPoint(before.width(), 0), QSize(waiting.width() - before.width(), 10));
    for (int x = beyond.left(); x <= beyond.right(); x += 7) {
        EXPECT_EQ(waiting.pixel(x, 5), qRgb(255, 255, 255)) << x;
    }
    jump(4000000);
    ASSERT_TRUE(WaitJumps(2));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Display().Pending().isEmpty(); }, 3000));
    const QImage& shown = f.Display().Paint();
    EXPECT_EQ(shown.size(), f.View()->size());
    EXPECT_EQ(shown.copy(), Reference());
}

TEST_F(StationWindow, RedoWithSpaceAndF1) {
    jumps = 5;
    CMainFrame& f = Frame();
    Key(Qt::Key_Enter);
    ASSERT_TRUE(WaitJumps(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    Key(Qt::Key_Space);  // discards jump 1 and arms again
    EXPECT_EQ(doc.Series().GetJumpCount(), 0u);
    EXPECT_EQ(f.Controller().State(), ControllerState::kStarted);
    ASSERT_TRUE(WaitJumps(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    Key(Qt::Key_F1);
    EXPECT_EQ(doc.Series().GetJumpCount(), 0u);
}

// A device time-out before the first jump leaves nothing to save (no
// "データ数,0" file); from the first jump on the series can be saved.
TEST_F(StationWindow, NothingToSaveBeforeTheFirstJump) {
    Frame(
        "expect STAR\nsleep 20\nsend TOUT\\r\\n\n"
        "expect STAR\nsleep 20\nputd 2 1000000\nsleep 20\nputd 1 1500000\n");
    Key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded.messages.empty(); }, 5000));
    EXPECT_EQ(recorded.messages, std::vector<std::string>{"タイムアウトが発生しました。"});
    EXPECT_FALSE(Enabled(Command::kSave));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitJumps(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));
}

TEST_F(StationWindow, LoadingAResultFile) {
    const ResultSet three = test::ThreeJumps();
    int32_t error = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(fx.Dir().Join("three.csv"), three, error));
    CMainFrame& f = Frame();
    // One unsaved jump: the question comes, and No keeps it.
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitJumps(1));
    chosen = fx.Dir().Join("three.csv");
    recorded.answers = {false};
    f.Action(Command::kLoad)->trigger();
    EXPECT_EQ(recorded.questions,
              std::vector<std::string>{"計測結果が保存されていません。上書きしますか？"});
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);
    // A file that cannot be read leaves the series and the picture alone.
    std::ofstream(fx.Dir().Join("bad.csv")) << "#V1.00.01\r\nbroken\r\n";
    f.View()->repaint();
    const QImage before = f.Display().Paint().copy();
    chosen = fx.Dir().Join("bad.csv");
    recorded.answers = {true};
    f.Action(Command::kLoad)->trigger();
    ASSERT_EQ(recorded.messages.size(), 1u);
    EXPECT_NE(recorded.messages[0].find("の読込みに失敗しました。[-2112]"), std::string::npos);
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);
    EXPECT_EQ(f.Display().Paint(), before);
    // The good one: subject, series size, axis, saveable again.
    chosen = fx.Dir().Join("three.csv");
    recorded.answers = {true};
    f.Action(Command::kLoad)->trigger();
    EXPECT_EQ(doc.Series().GetJumpCount(), 3u);
    EXPECT_EQ(doc.Settings().jumpsPerSet, 3u);
    EXPECT_EQ(doc.GraphJumpCount(), 3u);
    EXPECT_EQ(doc.Settings().subjectNumber, 7u);
    EXPECT_EQ(doc.Settings().subjectName, Cp932::Bytes("跳躍 花子"));
    EXPECT_EQ(doc.Settings().trialNumber, 2u);
    EXPECT_TRUE(Enabled(Command::kSave));
    EXPECT_FLOAT_EQ(doc.Settings().effectiveRangeUpper[0], 0.55f);
}

TEST_F(StationWindow, AResizeReplaysTheStoredJumps) {
    jumps = 3;
    CMainFrame& f = Frame();
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitJumps(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    const CJumpGraph& g = f.Display().Graph(0);
    auto plotted = [&] {
        int dark = 0;
        for (int x = g.PlotLeft() + 1; x < g.PlotLeft() + 20; ++x)
            for (int y = 0; y < g.DataLayer().height(); ++y)
                dark += g.DataLayer().pixel(x, y) == qRgb(0, 0, 0);
        return dark;
    };
    EXPECT_GT(plotted(), 0);
    f.View()->resize(800, 600);
    EXPECT_EQ(f.Display().Paint().size(), QSize(800, 600));
    EXPECT_GT(plotted(), 0);  // replayed into the new layout
}

TEST_F(StationWindow, TheToolBarHidesAndShows) {
    CMainFrame& f = Frame();
    QAction* toggle = f.Action(Command::kToolBar);
    toggle->trigger();
    EXPECT_FALSE(f.ToolBar()->isVisible());
    toggle->trigger();
    EXPECT_TRUE(f.ToolBar()->isVisible());
    EXPECT_EQ(f.ToolBar()->windowTitle(), QString::fromUtf8("標準"));
    // The station's three buttons and separator, the jump type beside the
    // conditions and the history beside save.
    const QList<QAction*> buttons = f.ToolBar()->actions();
    ASSERT_EQ(buttons.size(), 6);
    EXPECT_EQ(buttons[0], f.Action(Command::kConditions));
    EXPECT_EQ(f.ToolBar()->widgetForAction(buttons[1]), &f.TypeChoice());
    EXPECT_TRUE(buttons[2]->isSeparator());
    EXPECT_EQ(buttons[3], f.Action(Command::kSave));
    EXPECT_EQ(buttons[4], f.Action(Command::kHistory));
    EXPECT_EQ(buttons[5], f.Action(Command::kAbout));
}

TEST_F(StationWindow, TheApplicationLookIsKeptInTheProfile) {
    CMainFrame& f = Frame();
    EXPECT_EQ(f.ApplicationLook(), Look::kFusion);
    f.SetApplicationLook(Look::kDark);
    frame.reset();
    CMainFrame& again = Frame();
    EXPECT_EQ(again.ApplicationLook(), Look::kDark);
    again.SetApplicationLook(Look::kFusion);
}

// The result file dialogs open in the documents folder, then in the folder
// last used, also in the next window.
TEST_F(StationWindow, TheFileDialogsOpenWhereTheLastFileWas) {
    setenv("HOME", fx.Dir().Path().c_str(), 1);
    CMainFrame& f = Frame();
    EXPECT_EQ(f.ResultFolder(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    fx.Dir().MakeDirs("results");
    chosen = fx.Dir().Join("results/none.csv");
    f.Action(Command::kLoad)->trigger();  // a load that fails still tells where the user went
    EXPECT_EQ(f.ResultFolder(), fx.Dir().Join("results"));
    frame.reset();
    EXPECT_EQ(Frame().ResultFolder(), fx.Dir().Join("results"));
}

// While one of the window's own boxes is open (a real nested event loop),
// the listener's reports wait and are handled in order once it closes.
TEST_F(StationWindow, ReportsWaitWhileABoxIsOpen) {
    jumps = 5;
    CMainFrame& f = Frame();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    Key(Qt::Key_Return);  // armed: the jump comes while the box is open
    uint32_t whileOpen = 99;
    uint32_t journaled = 99;
    bool closed = false;
    QTimer::singleShot(900, &f, [&] {
        whileOpen = doc.Series().GetJumpCount();
        // Not on the screen yet, but on the disk: a kill now loses nothing.
        std::ifstream in(doc.DataFolder() + SeriesJournal::kFileName, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        journaled = SeriesJournal::Parse(bytes).series.GetJumpCount();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QString::fromLatin1(CMainFrame::kAboutBoxName) &&
                w->isVisible()) {
                static_cast<QDialog*>(w)->accept();
                closed = true;
            }
        }
    });
    f.Action(Command::kAbout)->trigger();  // the real box: exec() runs until the timer closes it
    ASSERT_TRUE(closed);
    EXPECT_EQ(whileOpen, 0u);
    EXPECT_EQ(journaled, 1u);
    ASSERT_TRUE(WaitJumps(1));  // handled once the box closed
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);
}

// Ctrl+N begins a new series while the link is open: the unsaved jump is
// filed after a question that names a new series; nothing hangs.
TEST_F(StationWindow, RenewWhileTheLinkIsOpen) {
    CMainFrame& f = Frame();
    ASSERT_TRUE(Measure(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.Controller().State() == ControllerState::kPrepared; }, 5000));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 3000));
    recorded.answers = {true};  // a new series; the jump measured is filed
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(recorded.questions.size(), 1u);
    EXPECT_NE(recorded.questions[0].find("新しい計測を始めますか"), std::string::npos);
    EXPECT_EQ(doc.Series().GetJumpCount(), 0u);  // a new series after the renewal
    const std::string said = "保存されていなかった計測結果（1 回）を次のファイルに移しました。\r\n";
    ASSERT_FALSE(recorded.messages.empty());
    const std::string& last = recorded.messages.back();
    ASSERT_EQ(last.rfind(said, 0), 0u) << last;
    ResultSet filed;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(last.substr(said.size()), filed, code)) << code;
    EXPECT_EQ(filed.GetJumpCount(), 1u);
    EXPECT_TRUE(f.Controller().LinkOpen());
    ASSERT_TRUE(Measure(1));
}

// A first start on a new account: no box (not even for Cancel without a
// device), the defaults pass the dialog's checks once a name is typed, the
// status line says a file will be made; the
// window fits the screen (800 x 800 on the offscreen platform).
TEST_F(StationWindow, AFirstStartWithoutAnAlarm) {
    test::TempDir home;
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    Recording quiet;
    CBrumoTimerQvDoc fresh(quiet, [&home] { return home.Path() + "/qelmira/BrumoTimer/"; });
    ASSERT_TRUE(fresh.OnNewDocument());
    EXPECT_TRUE(quiet.messages.empty());
    ASSERT_TRUE(fresh.MadeDefaults());
    {
        CCommDlg dialog(fresh.Settings(), frame ? frame->Search() : search, nullptr, &quiet);
        dialog.findChild<QLineEdit*>(ControlId::kSubjectName)
            ->setText(QString::fromUtf8("山田 太郎"));
        EXPECT_TRUE(dialog.CheckEntries());
        EXPECT_TRUE(quiet.messages.empty());
    }
    CMainFrame window([&home] { return home.Path() + "/qelmira/BrumoTimer/"; }, &fx.Catalog());
    window.messageBox = [&quiet](const std::string& t, bool e) { quiet.ShowMessage(t, e); };
    ASSERT_TRUE(window.LoadSettings());
    ASSERT_TRUE(window.Session().MadeDefaults());
    window.conditionsDialog = [](MeasurementSettings&) { return false; };
    window.show();
    window.InitialUpdate();
    // Cancel without a device: no box; the state pane says it.
    EXPECT_TRUE(quiet.messages.empty()) << quiet.messages.front();
    EXPECT_EQ(window.StatePane()->text(), QString::fromUtf8("装置が接続されていません (COM1)"));
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith(
        QString::fromUtf8("設定ファイルはまだありません。")));
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    setenv("XDG_CONFIG_HOME", fx.Dir().Join("config").c_str(), 1);
}

// Every look keeps a disabled field visibly disabled and the toolbar's
// strokes visible on its own colour; the window has the packaged icon and
// the desktop entry's name.
TEST_F(StationWindow, EveryLookKeepsDisabledFieldsAndIconsVisible) {
    CMainFrame& f = Frame();
    EXPECT_FALSE(f.windowIcon().isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("BrumoTimerQv"));
    for (int n = static_cast<int>(ApplicationLooks::kFirst);
         n <= static_cast<int>(ApplicationLooks::kLast); ++n) {
        const Look look = static_cast<Look>(n);
        f.SetApplicationLook(look);
        QLineEdit on(QStringLiteral("26.515")), off(QStringLiteral("26.515"));
        off.setEnabled(false);
        for (QLineEdit* e : {&on, &off}) e->resize(120, 24);
        EXPECT_NE(on.grab().toImage(), off.grab().toImage()) << n;
        const QColor bar = QApplication::palette().color(QPalette::Window);  // the toolbar's
        const QImage icon = f.Action(Command::kConditions)->icon().pixmap(16, 16).toImage();
        int strokes = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QColor c = icon.pixelColor(x, y);
                if (c.alpha() > 100 && c.saturation() < 60 &&
                    std::abs(c.lightness() - bar.lightness()) > 100) {
                    ++strokes;
                }
            }
        }
        EXPECT_GT(strokes, 10) << n;
    }
    f.SetApplicationLook(Look::kFusion);
}

// The command line runs a testing day by the same session as the window:
// the same group on two stocked libraries, two jumps each, moved on with
// PageDown in the window and with "n" lines in `session run`, gives the same
// athletes, trials and jump counts in a testing session of the same terms.
TEST_F(StationWindow, TheCommandLineRunsTheSameTestingDayAsTheWindow) {
    const QString libraryPath = StockThree(3);
    if (libraryPath.isEmpty()) return;
    // The command line's station: its own data folder with the same stock,
    // the emulator's port registered there too.
    const std::string cliConfig = fx.Dir().Join("cli-config");
    const std::string cliData = cliConfig + "/qelmira/BrumoTimer";
    std::filesystem::create_directories(cliData);
    ASSERT_TRUE(QFile::copy(libraryPath, QString::fromStdString(cliData + "/library.sqlite")));
    std::filesystem::create_directory_symlink(fx.Dir().Join("ports"), cliData + "/ports");

    struct Measured {
        uint32_t subject, trial, jumps;
        bool operator==(const Measured&) const = default;
    };
    auto read = [](const QString& path, TestingSession& session, std::vector<Measured>& measured) {
        AthleteLibrary library;
        QString error;
        ASSERT_TRUE(library.Open(path, error)) << error.toStdString();
        const std::vector<TestingSession> all = TestingSessions(library).List(error);
        ASSERT_EQ(all.size(), 1u) << error.toStdString();
        session = all[0];
        for (const TestingSessions::ReadSeries& r :
             TestingSessions(library).Read(session.id, error)) {
            measured.push_back(
                {r.series.subjectNumber, r.series.trialNumber, r.series.GetJumpCount()});
        }
        std::sort(measured.begin(), measured.end(),
                  [](const Measured& a, const Measured& b) { return a.subject < b.subject; });
    };

    const std::string results = fx.Dir().Join("results");
    {
        CMainFrame& f = Frame();
        TestingDayPanels& day = f.TestingDays();
        f.Session().Folders().Set(results, results);
        day.startDialog = test::StartsDay(QStringLiteral("Three"), 2);
        day.Action("startDay")->trigger();
        ASSERT_TRUE(day.Day().Active());
        for (uint32_t athlete = 1; athlete <= 3; ++athlete) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return doc.Series().subjectNumber == athlete && !day.Day().Saving(); },
                10000));
            ASSERT_TRUE(Measure(1));
            ASSERT_TRUE(Measure(2));
            if (athlete < 3) Key(Qt::Key_PageDown);
        }
        day.Action("endDay")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !day.Day().Active(); }, 10000));
        frame.reset();  // the device is free for the command line
    }
    TestingSession windows;
    std::vector<Measured> windowMeasured;
    read(libraryPath, windows, windowMeasured);

    const std::string input = fx.Dir().Join("keys.txt");
    std::ofstream(input) << "\n\nn\n\n\nn\n\n\nq\n";
    const test::ProgramRun run =
        test::RunProgram({"/usr/bin/env", "XDG_CONFIG_HOME=" + cliConfig, "/bin/sh", "-c",
                          "exec \"$0\" session run --group Three --jumps 2 --port 5 --quiet "
                          "--folder \"$1\" < \"$2\"",
                          BRUMO_CLI, fx.Dir().Join("cli-results"), input});
    ASSERT_EQ(run.status, 0) << run.err;
    TestingSession lines;
    std::vector<Measured> lineMeasured;
    read(QString::fromStdString(cliData + "/library.sqlite"), lines, lineMeasured);

    EXPECT_EQ(lineMeasured, windowMeasured);
    ASSERT_EQ(windowMeasured.size(), 3u);
    for (uint32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(windowMeasured[n - 1], (Measured{n, 2, 2}))
            << n;  // each one's trial after the stock
    }
    EXPECT_EQ(lines.group, windows.group);
    EXPECT_EQ(lines.type, windows.type);
    EXPECT_EQ(lines.seriesSize, windows.seriesSize);
    EXPECT_EQ(lines.day, windows.day);
    // The command line says the session's id first, each athlete's series as
    // it begins and the board at the end.
    EXPECT_EQ(run.out.rfind(lines.id.toStdString() + "\n", 0), 0u) << run.out;
    for (const char* begun : {"!athlete,1,2\n", "!athlete,2,2\n", "!athlete,3,2\n"}) {
        EXPECT_NE(run.out.find(begun), std::string::npos) << begun;
    }
    EXPECT_NE(run.out.find("3\t鈴木 一郎\t2\t"), std::string::npos) << run.out;
}

// Two stations on one session: what the other one measured (a better day
// of athlete 2, athlete 3's trial 2) is on this station's board and in its
// trial numbers from its next move on.
TEST_F(StationWindow, ATestingDayTakesWhatAnotherStationMeasuredAtEachMove) {
    const QString libraryPath = StockThree(3);
    if (libraryPath.isEmpty()) return;
    const std::string results = fx.Dir().Join("results");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(results)));
    CMainFrame& f = Frame();
    TestingDayPanels& day = f.TestingDays();
    f.Session().Folders().Set(results, results);
    day.startDialog = test::StartsDay(QStringLiteral("Three"), 3);  // not the station's own 2
    day.Action("startDay")->trigger();
    ASSERT_TRUE(day.Day().Active());
    auto settled = [&](uint32_t subject) {
        return QTest::qWaitFor(
            [&] { return doc.Series().subjectNumber == subject && !day.Day().Saving(); }, 10000);
    };
    ASSERT_TRUE(Measure(1));
    Key(Qt::Key_PageDown);
    ASSERT_TRUE(settled(2));
    {
        // The other station, as another process would: its own connection.
        AthleteLibrary other;
        QString error;
        ASSERT_TRUE(other.Open(libraryPath, error));
        const std::string session = day.Day().Plan().id;
        for (const auto& [subject, cm] :
             std::vector<std::pair<uint32_t, double>>{{2, 60.0}, {3, 20.0}}) {
            AthleteLibrary::Recorded outcome{};
            ASSERT_TRUE(other.Record(test::SquadSeries(subject, QDate::currentDate(), cm, 2),
                                     SeriesTerms{2, 200, session}, QString(), outcome, error))
                << error.toStdString();
        }
    }
    Key(Qt::Key_PageDown);  // 2 jumped at the other station; on to 3
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(doc.Series().trialNumber, 3u);  // the other station's trial 2 came first
    const std::vector<BoardRow> board = day.Day().Board();
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[1].subject, 2u);
    EXPECT_EQ(board[1].rank, 1);
    EXPECT_EQ(board[1].jumps, 3);
    EXPECT_EQ(board[2].jumps, 3);
    EXPECT_EQ(board[0].jumps, 1);
    // The settings file keeps the station's own subject and series size
    // while the day runs: the day's athlete and size are the day's.
    const uint32_t ownJumps = jumps;
    f.Session().StoreSettings();
    EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
    CBrumoTimerQvDoc stored(recorded, [this] { return fx.Dir().Join("data/"); });
    ASSERT_TRUE(stored.LoadSettings());
    EXPECT_EQ(stored.Settings().jumpsPerSet, ownJumps);
    EXPECT_NE(stored.Settings().subjectNumber, 3u);
}

// A testing day's keys beside PageDown: a save that fails keeps the athlete
// on the mat with their jumps and says why; Delete marks the athlete on the
// mat absent (kept in the library, still listed); Ctrl+G goes to a number,
// adds a walk-in the library knows and refuses one it does not; with
// automatic arming each athlete's first jump arms by itself.
TEST_F(StationWindow, ATestingDaysKeys) {
    const QString libraryPath = StockThree(4);
    if (libraryPath.isEmpty()) return;
    // Where the athletes' folders cannot be made: a file in the way.
    const std::string blocked = fx.Dir().Join("blocked");
    std::ofstream(blocked) << "x";
    const std::string results = fx.Dir().Join("results");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(results)));
    std::string folder = blocked;
    CMainFrame& f = Frame();
    TestingDayPanels& day = f.TestingDays();
    f.Session().Folders().Set(folder, folder);
    day.startDialog = test::StartsDay(QStringLiteral("Three"), 2);
    uint32_t asked = 0;
    day.askNumber = [&](uint32_t& n) {
        n = asked;
        return true;
    };
    day.Action("startDay")->trigger();
    ASSERT_TRUE(day.Day().Active());
    auto onMat = [&] { return doc.Series().subjectNumber; };
    auto settled = [&](uint32_t subject) {
        return QTest::qWaitFor([&] { return onMat() == subject && !day.Day().Saving(); }, 10000);
    };
    ASSERT_TRUE(Measure(1));
    recorded.messages.clear();
    Key(Qt::Key_PageDown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded.messages.empty(); }, 10000));
    EXPECT_NE(recorded.messages.back().find(blocked), std::string::npos)
        << recorded.messages.back();
    EXPECT_EQ(onMat(), 1u);  // still on the mat, their jump kept
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);
    EXPECT_TRUE(f.Controller().UnsavedJumps());

    f.Session().Folders().Set(results, results);
    Key(Qt::Key_PageDown);
    ASSERT_TRUE(settled(2));
    Key(Qt::Key_Delete);  // 2 is absent today
    ASSERT_TRUE(settled(3));
    EXPECT_TRUE(day.Day().Athletes().Athletes()[1].absent);
    Key(Qt::Key_PageUp);  // back past the absent one
    ASSERT_TRUE(settled(1));
    asked = 4;  // a walk-in
    QTest::keyClick(f.View(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(settled(4));
    EXPECT_EQ(day.Day().Athletes().Athletes().size(), 4u);
    EXPECT_TRUE(day.Day().Athletes().Athletes()[3].walkIn);
    asked = 99;
    recorded.messages.clear();
    QTest::keyClick(f.View(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_FALSE(recorded.messages.empty());
    EXPECT_NE(recorded.messages.back().find("99"), std::string::npos);
    EXPECT_EQ(onMat(), 4u);

    // Arming by itself: no key at all for the athlete's first jump.
    f.Session().Arming().Configure(true, 300);
    asked = 3;
    QTest::keyClick(f.View(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(settled(3));
    ASSERT_TRUE(WaitJumps(2));

    // The day handed on from its menu: the report and the spreadsheet.
    // The CSV filter chosen for the spreadsheet: the format follows it.
    day.HandOuts().choose = [&](const QString&, const QString& proposed, const QString& filters,
                                QString& filter) {
        const bool pdf = proposed.endsWith(QStringLiteral(".pdf"));
        if (!pdf) filter = filters.section(QStringLiteral(";;"), 1, 1);
        return results + (pdf ? "/day.pdf" : "/day");
    };
    day.Action("sessionReport")->trigger();
    day.Action("sessionExport")->trigger();
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QString::fromStdString(results) + "/day.pdf", QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QStringLiteral("Three"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QString::fromUtf8("欠席"))) << page.toStdString();
    std::ifstream csv(results + "/day.csv");
    EXPECT_TRUE(csv.good());

    AthleteLibrary library;
    QString error;
    ASSERT_TRUE(library.Open(libraryPath, error));
    const std::vector<TestingSession> sessions = TestingSessions(library).List(error);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].absent, std::vector<uint32_t>{2});
    const std::vector<SessionSeries> series =
        TestingSessions(library).Series(sessions[0].id, error);
    ASSERT_EQ(series.size(), 1u);  // athlete 1's one jump, saved when the folder was there
    EXPECT_EQ(series[0].subject, 1u);
}

// The jump type on the toolbar: an empty series takes it at once and the
// saved file names it; the profile keeps it for the next start; the
// settings menu's rebound choice is the same choice.
TEST_F(StationWindow, TheJumpTypeIsChosenOnTheToolbarAndKept) {
    jumps = 1;
    CMainFrame& f = Frame();
    auto* type = f.findChild<QComboBox*>(QString::fromLatin1(JumpTypeChoice::kTypeName));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(f.TypeChoice().Chosen(), JumpType::kCmj);  // the default
    type->setCurrentIndex(type->findData(static_cast<int>(JumpType::kSj)));
    EXPECT_EQ(doc.Series().type, JumpType::kSj);  // no jump yet: at once
    ASSERT_TRUE(Measure(1));
    chosen = fx.Dir().Join("squat.csv");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));
    f.Action(Command::kSave)->trigger();
    std::ifstream in(chosen);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("\r\n!brumo:type=sj\r\n"), std::string::npos);
    QAction* rebound = f.findChild<QAction*>(QStringLiteral("rebound"));
    ASSERT_NE(rebound, nullptr);
    EXPECT_FALSE(rebound->isChecked());
    rebound->setChecked(true);
    EXPECT_EQ(f.TypeChoice().Chosen(), JumpType::kRj);
    type->setCurrentIndex(type->findData(static_cast<int>(JumpType::kDj)));
    EXPECT_FALSE(rebound->isChecked());
    frame.reset();
    CMainFrame& again = Frame();
    EXPECT_EQ(again.TypeChoice().Chosen(), JumpType::kDj);
    EXPECT_EQ(doc.Type(), JumpType::kDj);
    EXPECT_EQ(doc.DropCm(), 30u);               // the box height's default
    again.TypeChoice().Choose(JumpType::kCmj);  // as the other tests expect it
}

// A timed rebound test in the window whose athlete stops after one jump:
// the state pane counts the time down from the first take-off, and a second
// after the test's time the window ends it; the jump stays, the series
// waits to be saved.
TEST_F(StationWindow, TheWindowEndsATimedTestWhoseAthleteStopped) {
    CMainFrame& f =
        Frame("expect STAR\nsleep 30\nputd 2 1000000\nsleep 30\nputd 1 1300000\nexpect STAR\n");
    auto* type = f.findChild<QComboBox*>(QString::fromLatin1(JumpTypeChoice::kTypeName));
    auto* seconds = f.findChild<QComboBox*>(QString::fromLatin1(JumpTypeChoice::kSecondsName));
    type->setCurrentIndex(type->findData(static_cast<int>(JumpType::kRjTime)));
    seconds->setCurrentIndex(seconds->findData(5));
    ASSERT_TRUE(f.Controller().TimedTest());
    EXPECT_EQ(doc.Series().testSeconds, 5u);
    ASSERT_TRUE(Measure(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Session().TimedTestRunning(); }, 2000));
    EXPECT_TRUE(f.StatePane()->text().startsWith(QString::fromUtf8("残り")))
        << f.StatePane()->text().toStdString();
    // The athletes' screen counts down too, in whole seconds.
    const AthletesScreen& screen = f.TestingDays().Screen();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.LineText().startsWith(QString::fromUtf8("残り 4 秒 (1 回)")); }, 3000))
        << screen.LineText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Controller().TimeUp(); }, 9000));
    EXPECT_FALSE(f.Session().TimedTestRunning());
    EXPECT_FALSE(screen.LineText().startsWith(QString::fromUtf8("残り")));
    // Its result, said as it ends: 9.81² · 0.3 · 5 / (4 · 1 · (5 − 0.3)) W/kg.
    EXPECT_TRUE(f.StatePane()->text().contains(QString::fromUtf8("平均パワー 7.68 W/kg")))
        << f.StatePane()->text().toStdString();
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);
    EXPECT_TRUE(Enabled(Command::kSave));
    f.TypeChoice().Choose(JumpType::kCmj);  // as the other tests expect it
}

// The drop-jump profile beside the view: shown as the type becomes the drop
// jump, it holds the box heights this athlete jumped from today — one in
// the library, one live from the emulator (a landing from the box, contact
// 0.2 s, flight 0.5 s) — and marks the box with the best RSI; the live
// series saved is still one step; another type hides it.
TEST_F(StationWindow, TheDropJumpProfileGrowsBoxByBox) {
    jumps = 1;
    const QDate today = QDate::currentDate();
    {
        AthleteLibrary library;
        QString error;
        ASSERT_TRUE(
            library.Open(QString::fromStdString(fx.Dir().Join("data/library.sqlite")), error));
        ResultSet earlier = test::SquadSeries(1, today, 30.0, 1);
        earlier.startTime[3] = 0;  // earlier today (hours)
        earlier.type = JumpType::kDj;
        earlier.dropCm = 20;
        earlier.instants = {1250000, 1750000};  // contact 0.25 s: RSI 1.23
        earlier.drops = {1000000};
        AthleteLibrary::Recorded outcome{};
        ASSERT_TRUE(library.Record(earlier, SeriesTerms{1, 200}, QString(), outcome, error))
            << error.toStdString();
    }
    CMainFrame& f = Frame(
        "expect STAR\nsleep 30\nputd 1 5000000\nsleep 30\nputd 2 5200000\nsleep 30\n"
        "putd 1 5700000\nexpect STAR\n");
    auto* profile = f.findChild<DropProfileView*>(QString::fromLatin1(DropProfileView::kName));
    EXPECT_EQ(profile, nullptr);  // nothing of it for the other types
    auto* type = f.findChild<QComboBox*>(QString::fromLatin1(JumpTypeChoice::kTypeName));
    auto* drop = f.findChild<QSpinBox*>(QString::fromLatin1(JumpTypeChoice::kDropName));
    ASSERT_NE(drop, nullptr);
    type->setCurrentIndex(type->findData(static_cast<int>(JumpType::kDj)));
    drop->setValue(40);
    profile = f.findChild<DropProfileView*>(QString::fromLatin1(DropProfileView::kName));
    ASSERT_NE(profile, nullptr);
    auto* dock = f.findChild<QDockWidget*>(QString::fromLatin1(DropProfilePanel::kDockName));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dock->isVisible(); }, 2000));
    ASSERT_EQ(profile->Steps().size(), 1u);
    ASSERT_TRUE(Measure(1));
    EXPECT_EQ(doc.Series().drops, std::vector<uint32_t>{5000000});
    auto check = [&] {
        const std::vector<DropStep>& steps = profile->Steps();
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0].dropCm, 20u);
        EXPECT_NEAR(steps[0].bestRsi, 9.81 * 0.25 / 8 / 0.25, 1e-6);
        EXPECT_EQ(steps[1].dropCm, 40u);
        EXPECT_NEAR(steps[1].bestRsi, 9.81 * 0.25 / 8 / 0.2, 1e-6);
        EXPECT_EQ(DropJumps::BestDrop(steps), 40u);
    };
    check();
    chosen = fx.Dir().Join("drop40.csv");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(Command::kSave); }, 5000));
    f.Action(Command::kSave)->trigger();
    ASSERT_FALSE(f.Controller().UnsavedJumps());
    f.Controller().OnConditions();  // the next series: read again from the library
    check();
    f.TypeChoice().Choose(JumpType::kCmj);  // as the other tests expect it
    EXPECT_FALSE(dock->isVisible());
}

}  // namespace
}  // namespace brumo
