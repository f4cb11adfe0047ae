// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's pictures of the jump tests, measured in the window
// against the device emulator: a drop-jump ladder from five box heights
// (MODE dj: docs/drop-ladder.png, the profile beside the view) and a
// 15-second timed rebound test (MODE rj-time: docs/timed-test.png, its mean
// power in the state pane). A third argument is added to the names
// (docs/drop-ladder-en.png). Run by scripts/screenshots.sh on Xvfb.
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "app/JumpTypeChoice.h"
#include "language/InterfaceTranslation.h"
#include "tests/app/StationHarness.h"

namespace {

using brumo::CMainFrame;
using brumo::Command;
using brumo::ControllerState;
using brumo::JumpType;

// Waits in Qt's event loop, so the window and its timers keep running, and gives false if the
// controller has not reached kPrepared within 10 seconds.
bool Prepared(CMainFrame& frame) {
    return QTest::qWaitFor([&] { return frame.Controller().State() == ControllerState::kPrepared; },
                           10000);
}

// Waits for the Save action first, because triggering a disabled QAction does nothing. trigger()
// returns no result, so success is read from the controller having no unsaved jumps left.
bool Saved(CMainFrame& frame) {
    if (!QTest::qWaitFor([&] { return frame.Action(Command::kSave)->isEnabled(); }, 10000))
        return false;
    frame.Action(Command::kSave)->trigger();
    return !frame.Controller().UnsavedJumps();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if ((argc != 3 && argc != 4) ||
        (std::strcmp(argv[2], "dj") != 0 && std::strcmp(argv[2], "rj-time") != 0)) {
        std::fputs("Usage: jump_test_screenshots OUTPUT_FOLDER dj|rj-time [NAME_SUFFIX]\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool drop = std::strcmp(argv[2], "dj") == 0;
    const QString suffix = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    brumo::InterfaceTranslation translation(brumo::InterfaceLanguages::FromProcess());
    brumo::EmulatorOptions o;
    o.seed = 11;
    // Equal limits leave no range, so the wait is a fixed 50 ms.
    o.waitMinMs = o.waitMaxMs = 50;
    // Height follows from flight time as g·t²/8: 440 to 540 ms is about 24 to 36 cm, 380 to 460 ms
    // about 18 to 26 cm.
    o.flightMinMs = drop ? 440 : 380;
    o.flightMaxMs = drop ? 540 : 460;
    if (drop) {
        o.dropContactMinMs = 170;
        o.dropContactMaxMs = 300;
    } else {
        o.contactMinMs = 170;
        o.contactMaxMs = 240;
    }
    brumo::test::StationHarness station(9, o);
    const auto& doc = station.doc;
    std::unique_ptr<CMainFrame> window = station.MakeFrame();
    if (!station.loaded) return 1;
    CMainFrame& frame = *window;
    // Stands in for the conditions dialog and returns true as if accepted. The port must stay the
    // 9 given to the harness above, and the 2 jumps of a drop set match the two key presses per
    // box below.
    frame.conditionsDialog = [drop](brumo::MeasurementSettings& s) {
        s.portNumber = 9;
        s.subjectNumber = 1;
        s.subjectName = brumo::Cp932::Bytes("山田 太郎");
        s.subjectWeightKg = 61.5f;
        s.jumpsPerSet = drop ? 2 : 10;
        return true;
    };
    int saved = 0;
    frame.chooseFile = [&](const char*, bool) {
        // Counting up before use gives series-1.csv first and a new name at each call, so no
        // series overwrites another.
        return doc.DataFolder() + "series-" + std::to_string(++saved) + ".csv";
    };
    frame.resize(1280, 800);
    frame.show();
    frame.InitialUpdate();
    if (!frame.Controller().LinkOpen()) return 1;
    auto* type = frame.findChild<QComboBox*>(QString::fromLatin1(brumo::JumpTypeChoice::kTypeName));
    if (drop) {
        // Found by the enum value kept as item data, so neither the interface language nor the
        // order of the list matters.
        type->setCurrentIndex(type->findData(static_cast<int>(JumpType::kDj)));
        auto* box =
            frame.findChild<QSpinBox*>(QString::fromLatin1(brumo::JumpTypeChoice::kDropName));
        // The break below names 60, so a height added after it here would not be reached.
        for (int cm : {20, 30, 40, 50, 60}) {
            box->setValue(cm);
            // n is also the jump count awaited: the first key press waits for 1 jump, the second
            // for 2.
            for (uint32_t n = 1; n <= 2; ++n) {
                if (!Prepared(frame)) return 1;
                QTest::keyClick(frame.View(), Qt::Key_Return);
                if (!QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= n; }, 10000))
                    return 1;
            }
            // Every box but the last saved, the next series begun.
            if (cm == 60) break;
            if (!Saved(frame)) return 1;
            frame.Controller().OnConditions();
        }
    } else {
        type->setCurrentIndex(type->findData(static_cast<int>(JumpType::kRjTime)));
        auto* seconds =
            frame.findChild<QComboBox*>(QString::fromLatin1(brumo::JumpTypeChoice::kSecondsName));
        seconds->setCurrentIndex(seconds->findData(15));
        if (!Prepared(frame)) return 1;
        QTest::keyClick(frame.View(), Qt::Key_Return);
        // The clock ends this test, not a number of jumps; 30 seconds leaves room around the 15
        // chosen.
        if (!QTest::qWaitFor([&] { return frame.Controller().TimeUp(); }, 30000)) return 1;
    }
    // Lets pending repaints run before the window is grabbed.
    QTest::qWait(400);
    const QString name = drop ? QStringLiteral("/drop-ladder") : QStringLiteral("/timed-test");
    // The name brings its own slash: folder "out" and suffix "-en" give out/drop-ladder-en.png. A
    // failed save ends with exit code 1.
    if (!frame.grab().save(folder + name + suffix + QStringLiteral(".png"))) return 1;
    // As the other pictures expect the station.
    frame.TypeChoice().Choose(JumpType::kCmj);
    return 0;
}
