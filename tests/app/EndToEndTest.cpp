// SPDX-License-Identifier: GPL-3.0-or-later
// The station as a coach uses it, on a real X server in CI (xvfb-run) or
// offscreen: a fresh data folder, the conditions dialog filled in and its OK
// finding the emulator, three jumps measured with Enter, the series saved
// through the save command, the file's bytes checked, and an exit without a
// question. Driven through the program's own widgets.
#include "app/CMainFrame.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CBrumoTimerQvView.h"
#include "app/WindowFit.h"
#include "app/X11WindowName.h"
#include "profile/StationProfile.h"
#include "platform/Cp932.h"
#include "dialogs/CCommDlg.h"
#include "dialogs/ControlId.h"
#include "tests/app/StationHarness.h"

namespace brumo {
namespace {


TEST(EndToEnd, SetConditionsMeasureThreeJumpsSaveAndExit) {
    EmulatorOptions o;
    o.waitMinMs = o.waitMaxMs = 40;
    o.flightMinMs = 450;
    o.flightMaxMs = 550;
    test::StationHarness station(9, o);
    ASSERT_TRUE(station.loaded);  // first start: defaults
    CBrumoTimerQvDoc& doc = station.doc;
    std::unique_ptr<CMainFrame> window = station.MakeFrame();
    CMainFrame& frame = *window;
    // The operator: a name, three jumps, OK.
    frame.conditionsDialog = station.RealDialog(frame, [](CCommDlg& dialog) {
        dialog.findChild<QLineEdit*>(ControlId::kSubjectName)->setText(QString::fromUtf8("跳躍 太郎"));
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
    EXPECT_EQ(doc.settings.portNumber, 9);
    EXPECT_EQ(doc.settings.jumpsPerSet, 3u);
    for (uint32_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Controller().State() == ControllerState::kPrepared; }, 10000));
        QTest::keyClick(frame.View(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc.series.GetJumpCount() >= n; }, 10000)) << n;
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
    } cases[] = {{"first start", QByteArray()}, {"saved on a larger screen", larger.saveGeometry()}};
    for (const auto& c : cases) {
        EmulatorOptions o;
        test::StationHarness station(9, o);
        StationProfile::SetWindow(c.saved, QByteArray());
        CMainFrame frame(station.doc, &station.fx.Catalog());
        frame.messageBox = [&station](const std::string& t, bool e) { station.messages.ShowMessage(t, e); };
        frame.show();
        if (managed) {
            // Framed by the window manager, then fitted with that frame.
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.frameGeometry() != frame.geometry(); }, 5000))
                << c.what;
        }
        QTest::qWait(300);
        const QRect available = frame.screen()->availableGeometry();
        const QRect outside = frame.frameGeometry();
        EXPECT_TRUE(available.contains(outside))
            << c.what << ": frame " << outside.x() << "," << outside.y() << " " << outside.width() << "x"
            << outside.height() << " in " << available.width() << "x" << available.height();
        if (c.saved.isEmpty()) {
            EXPECT_EQ(outside.size(), WindowFit::kFirstFrame.boundedTo(available.size())) << c.what;
        }
        const QRect bar(frame.statusBar()->mapToGlobal(QPoint(0, 0)), frame.statusBar()->size());
        EXPECT_TRUE(available.contains(bar)) << c.what;
    }
}

}  // namespace
}  // namespace brumo
