// SPDX-License-Identifier: GPL-3.0-or-later
// The station as a coach uses it, on a real X server in CI (xvfb-run) or
// offscreen: a fresh data folder, the conditions dialog filled in and its OK
// finding the emulator, three jumps measured with Enter, the series saved
// through the save command, the file's bytes checked, and an exit without a
// question. Driven through the program's own widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "app/WindowFit.h"
#include "app/X11WindowName.h"
#include "dialogs/CCommDlg.h"
#include "dialogs/ControlId.h"
#include "library/AthleteGroups.h"
#include "library/TestingSessions.h"
#include "platform/Cp932.h"
#include "profile/StationProfile.h"
#include "tests/app/SessionStock.h"
#include "tests/app/StationHarness.h"

namespace brumo {
namespace {

TEST(EndToEnd, SetConditionsMeasureThreeJumpsSaveAndExit) {
    EmulatorOptions o;
    o.waitMinMs = o.waitMaxMs = 40;
    o.flightMinMs = 450;
    o.flightMaxMs = 550;
    test::StationHarness station(9, o);
    const auto& doc = station.doc;
    std::unique_ptr<CMainFrame> window = station.MakeFrame();
    ASSERT_TRUE(station.loaded);  // first start: defaults
    CMainFrame& frame = *window;
    // The operator: a name, three jumps, OK.
    frame.conditionsDialog = station.RealDialog(frame, [](CCommDlg& dialog) {
        dialog.findChild<QLineEdit*>(ControlId::kSubjectName)
            ->setText(QString::fromUtf8("跳躍 太郎"));
        QLineEdit* jumps = dialog.findChild<QLineEdit*>(ControlId::kJumpsPerSet);
        jumps->selectAll();
        QTest::keyClicks(jumps, "3");
        test::StationHarness::PressOk(dialog);
    });
    const std::string out = station.fx.Dir().Join("session");
    frame.chooseFile = [&](const char*, bool) { return out; };
    frame.show();
    frame.InitialUpdate();
    ASSERT_TRUE(frame.Controller().LinkOpen());
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // Any X client reads the title as it is (CI runs this under a locale
        // Xlib cannot use, where Qt alone writes UTF-8 bytes as Latin-1).
        EXPECT_EQ(X11WindowName::Read(frame), frame.windowTitle());
        EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("番号1 跳躍 太郎 - BrumoTimerQv"));
    }
    EXPECT_EQ(doc.Settings().portNumber, 9);
    EXPECT_EQ(doc.Settings().jumpsPerSet, 3u);
    for (uint32_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frame.Controller().State() == ControllerState::kPrepared; }, 10000));
        QTest::keyClick(frame.View(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= n; }, 10000)) << n;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Action(Command::kSave)->isEnabled(); }, 5000));
    frame.Action(Command::kSave)->trigger();
    std::ifstream in(out + ".csv", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    EXPECT_EQ(file.rfind("#V1.00.01\r\n", 0), 0u);
    EXPECT_NE(file.find(Cp932::Bytes("被験者名,跳躍 太郎") + "\r\n"), std::string::npos);
    EXPECT_NE(file.find(Cp932::Bytes("データ数,3,") + "\r\n"), std::string::npos);
    for (const char* line : {"\r\n1,", "\r\n2,", "\r\n3,"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(frame.close());  // saved: no question
    EXPECT_TRUE(station.messages.questions.empty());
    EXPECT_TRUE(std::ifstream(station.fx.Dir().Join("data/BrumoTimer.ini")).good());
}

// The whole window, the window manager's title bar and borders counted, is
// inside the screen's work area (CI runs this under openbox with a margin,
// so the work area is smaller than the screen): at a first start the frame is
// 1024 x 768 where it fits, and a size saved on a larger screen is brought
// inside. The status bar is what says "waiting", "saved" and the countdown.
TEST(EndToEnd, TheWholeFrameIsInsideTheWorkArea) {
    const bool managed = std::getenv("BRUMO_TEST_WINDOW_MANAGER") != nullptr;
    QWidget larger;  // a window saved on a larger screen
    larger.setGeometry(QRect(300, 200, 1800, 1300));
    const struct {
        const char* what;
        QByteArray saved;
    } cases[] = {{"first start", QByteArray()},
                 {"saved on a larger screen", larger.saveGeometry()}};
    for (const auto& c : cases) {
        EmulatorOptions o;
        test::StationHarness station(9, o);
        StationProfile::SetWindow(c.saved, QByteArray());
        CMainFrame frame([&station] { return station.fx.Dir().Join("data/"); },
                         &station.fx.Catalog());
        frame.messageBox = [&station](const std::string& t, bool e) {
            station.messages.ShowMessage(t, e);
        };
        ASSERT_TRUE(frame.LoadSettings());
        frame.show();
        if (managed) {
            // Framed by the window manager, then fitted with that frame.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return frame.frameGeometry() != frame.geometry(); }, 5000))
                << c.what;
        }
        QTest::qWait(300);
        const QRect available = frame.screen()->availableGeometry();
        const QRect outside = frame.frameGeometry();
        EXPECT_TRUE(available.contains(outside))
            << c.what << ": frame " << outside.x() << "," << outside.y() << " " << outside.width()
            << "x" << outside.height() << " in " << available.width() << "x" << available.height();
        if (c.saved.isEmpty()) {
            EXPECT_EQ(outside.size(), WindowFit::kFirstFrame.boundedTo(available.size())) << c.what;
        }
        const QRect bar(frame.statusBar()->mapToGlobal(QPoint(0, 0)), frame.statusBar()->size());
        EXPECT_TRUE(available.contains(bar)) << c.what;
    }
}

// A testing day as a coach runs it: ten athletes of a group, three jumps
// each, measured through the emulator with nothing but keys sent to the
// window — PageDown for the next athlete, Enter for each jump — and counted.
// Each athlete's series is saved as the operator moves on and the library
// then holds the ten series in the session, each athlete's next trial.
TEST(EndToEnd, ATestingDayOfTenAthletesTakesOneKeyAnAthleteAndOneEnterAJump) {
    EmulatorOptions o;
    o.waitMinMs = o.waitMaxMs = 30;
    o.flightMinMs = 350;
    o.flightMaxMs = 450;
    test::StationHarness station(9, o);
    const QString libraryPath =
        QString::fromStdString(station.fx.Dir().Join("data/library.sqlite"));
    const std::string results = station.fx.Dir().Join("results");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(results)));
    StationProfile::SetResultFolder(QString::fromStdString(results));
    constexpr uint32_t kAthletes = 10;
    {
        // Known athletes: one earlier series each (their trial 1), and the group.
        AthleteLibrary library;
        QString error;
        ASSERT_TRUE(library.Open(libraryPath, error)) << error.toStdString();
        std::vector<uint32_t> squad;
        for (uint32_t n = 1; n <= kAthletes; ++n) {
            AthleteLibrary::Recorded outcome{};
            ASSERT_TRUE(library.Record(test::SquadSeries(n, QDate(2026, 12, 10), 30.0 + n, 1),
                                       SeriesTerms{3, 200}, QString(), outcome, error));
            squad.push_back(n);
        }
        ASSERT_TRUE(AthleteGroups(library).Add(QStringLiteral("Squad"), squad, error));
    }
    std::unique_ptr<CMainFrame> window = station.MakeFrame();
    CMainFrame& frame = *window;
    frame.conditionsDialog = [](MeasurementSettings& s) {
        s.portNumber = 9;
        s.baudRate = 256000;
        return true;
    };
    TestingDayPanels& day = frame.TestingDays();
    QString sessionId;
    day.startDialog = test::StartsDay(QStringLiteral("Squad"), 3);
    frame.show();
    frame.InitialUpdate();
    ASSERT_TRUE(frame.Controller().LinkOpen());
    ASSERT_TRUE(day.Action("startDay")->isEnabled());
    day.Action("startDay")->trigger();
    ASSERT_TRUE(day.Day().Active());
    sessionId = day.Opened().id;

    const auto& doc = station.doc;
    int keys = 0;
    auto press = [&](Qt::Key key) {
        QTest::keyClick(frame.View(), key);
        ++keys;
    };
    for (uint32_t athlete = 1; athlete <= kAthletes; ++athlete) {
        if (athlete > 1) press(Qt::Key_PageDown);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return doc.Series().subjectNumber == athlete && !day.Day().Saving(); }, 10000))
            << athlete;
        EXPECT_EQ(doc.Settings().trialNumber, 2u) << athlete;
        for (uint32_t jump = 1; jump <= 3; ++jump) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return frame.Controller().State() == ControllerState::kPrepared; }, 10000));
            press(Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= jump; }, 10000))
                << athlete << "/" << jump;
        }
        const std::vector<BoardRow> board = day.Day().Board();
        EXPECT_EQ(board[athlete - 1].jumps, 3) << athlete;
    }
    EXPECT_EQ(keys, static_cast<int>(kAthletes * 3 + kAthletes - 1));
    day.Action("endDay")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !day.Day().Active(); }, 10000));
    EXPECT_TRUE(station.messages.messages.empty()) << station.messages.messages.front();

    AthleteLibrary library;
    QString error;
    ASSERT_TRUE(library.Open(libraryPath, error));
    const std::vector<SessionSeries> measured = TestingSessions(library).Series(sessionId, error);
    ASSERT_EQ(measured.size(), kAthletes) << error.toStdString();
    for (uint32_t n = 1; n <= kAthletes; ++n) {
        EXPECT_EQ(measured[n - 1].subject, n);
        EXPECT_EQ(measured[n - 1].trial, 2u) << n;  // the trial after the earlier one
    }
    EXPECT_TRUE(frame.close());  // everything saved: no question
}

}  // namespace
}  // namespace brumo
