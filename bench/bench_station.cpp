// SPDX-License-Identifier: GPL-3.0-or-later
// The station window's figures (run under Xvfb with QT_QPA_PLATFORM=xcb, or
// offscreen): start-up to the conditions dialog shown, in-process from the
// document's load (the program's own start adds loading the libraries), and
// reply-to-picture latency: a landing written by the emulator until the main
// view's paint has finished, over 200 jumps in series of ten, each saved as
// a user does before the next begins (the landings that rebuild the whole
// picture, because an automatic range moved, are reported apart); and each
// landing until the journal holds it on the disk.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "dialogs/CCommDlg.h"
#include "files/CBrumoResultIo.h"
#include "tests/app/StationHarness.h"

namespace {

using brumo::bench::Median;
using brumo::bench::P99;
using brumo::bench::Putd;

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    brumo::EmulatorOptions silent;
    silent.waitMinMs = silent.waitMaxMs = 10000000;  // jumps come from this program
    brumo::test::StationHarness station(3, silent);
    brumo::DeviceEmulator& device = station.device;

    // Start-up: document, window, picture, until the dialog is on screen.
    std::vector<double> startup;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<brumo::CMainFrame> frame = station.MakeFrame();
        frame->conditionsDialog = station.RealDialog(*frame, [&](brumo::CCommDlg& dialog) {
            if (QTest::qWaitForWindowExposed(&dialog, 5000))
                startup.push_back(clock.nsecsElapsed() / 1e6);
            dialog.done(QDialog::Rejected);
        });
        frame->show();
        frame->InitialUpdate();
        frame->Session().StoreSettings();
    }

    // Reply to picture.
    const auto& doc = station.doc;
    std::unique_ptr<brumo::CMainFrame> window = station.MakeFrame();
    brumo::CMainFrame& frame = *window;
    frame.questionBox = [](const std::string&) { return true; };
    const std::string saved = station.fx.Dir().Join("saved");
    frame.chooseFile = [&](const char*, bool) { return saved; };
    frame.conditionsDialog = [](brumo::MeasurementSettings& s) {
        s.portNumber = 3;
        s.baudRate = 256000;
        s.jumpsPerSet = 10;
        return true;
    };
    frame.show();
    frame.InitialUpdate();
    if (!QTest::qWaitForWindowExposed(&frame, 5000)) std::fputs("window not exposed\n", stderr);
    std::vector<double> latency, rebuilding, durable;
    bool waiting = false;
    std::chrono::steady_clock::time_point written;
    // Waiting in an event loop (not a sleep-and-poll) so that the report is
    // handled the moment it is posted.
    QEventLoop loop;
    QTimer guard;  // one timer, restarted per jump: a stale one must not end a later wait
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    frame.View()->painted = [&] {
        if (!waiting || doc.Series().instants.size() % 2 != 0) return;
        latency.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - written)
                .count());
        waiting = false;
        loop.quit();
    };
    uint32_t t = 1000000;
    for (int jump = 0; jump < 200; ++jump) {
        if (!QTest::qWaitFor(
                [&] { return frame.Controller().State() == brumo::ControllerState::kPrepared; },
                5000))
            break;
        // Saved as a user saves: once the series of ten is complete, so the
        // landings measured are those within a series (a saveable series of
        // one jump would make each landing a new series' first).
        if (frame.Controller().SeriesComplete()) frame.Action(brumo::Command::kSave)->trigger();
        frame.Controller().OnNext();
        QTest::qWait(5);
        device.Send(Putd(2, 2 * jump + 1, t));
        if (!QTest::qWaitFor([&] { return doc.Series().instants.size() % 2 == 1; }, 5000)) break;
        // A flight lasts hundreds of milliseconds: the take-off's own status
        // and repaint are done before the landing comes.
        QTest::qWait(30);
        // Flights vary inside the range the first two set, as a subject's do.
        static const uint32_t kFlights[] = {400000, 600000, 480000, 520000, 450000, 550000};
        t += kFlights[jump % 6];
        const auto upper = doc.Settings().effectiveRangeUpper;
        const auto lower = doc.Settings().effectiveRangeLower;
        const uint32_t axis = doc.GraphJumpCount();
        waiting = true;
        written = std::chrono::steady_clock::now();
        device.Send(Putd(1, 2 * jump + 2, t));
        guard.start(5000);
        loop.exec();
        guard.stop();
        if (waiting) break;
        if (upper != doc.Settings().effectiveRangeUpper ||
            lower != doc.Settings().effectiveRangeLower || axis != doc.GraphJumpCount()) {
            rebuilding.push_back(latency.back());
            latency.pop_back();
        }
        frame.Session().WaitJournalDurable();
        durable.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - written)
                .count());
        t += 1000000;
    }
    // A 100,000-jump result file loaded with the load command, from the file
    // chosen until the picture is painted.
    std::vector<double> loads;
    {
        brumo::ResultSet big;
        big.startTime = {26, 12, 16, 10, 0, 0};
        big.subjectNumber = big.trialNumber = 1;
        big.subjectWeightKg = 60.0f;
        uint32_t at = 1000000, seed = 7;
        for (int k = 0; k < 100000; ++k) {
            seed = seed * 1664525u + 1013904223u;
            big.AppendInstant(at);
            big.AppendInstant(at + 300000 + (seed >> 8) % 300000);
            at += 2000000;
        }
        const std::string file = station.fx.Dir().Join("big.csv");
        int32_t code = 0;
        brumo::CBrumoResultIo::Save(file, big, code);
        frame.chooseFile = [&](const char*, bool) { return file; };
        for (int run = 0; run < 5; ++run) {
            frame.questionBox = [](const std::string&) { return true; };
            bool shown = false;
            frame.View()->painted = [&] { shown = true; };
            QElapsedTimer clock;
            clock.start();
            frame.Action(brumo::Command::kLoad)->trigger();
            if (QTest::qWaitFor([&] { return shown; }, 10000))
                loads.push_back(clock.nsecsElapsed() / 1e6);
        }
        frame.View()->painted = nullptr;
    }

    std::printf("start-up to the conditions dialog shown (ms, %zu runs): median %.1f\n",
                startup.size(), Median(startup));
    std::printf("landing reply to the picture painted (ms, %zu jumps): median %.2f p99 %.2f\n",
                latency.size(), Median(latency), P99(latency));
    std::printf("  landings that rebuild the picture (ms, %zu jumps): median %.2f p99 %.2f\n",
                rebuilding.size(), Median(rebuilding), P99(rebuilding));
    std::printf("a 100,000-jump file loaded, chosen to painted (ms, %zu runs): median %.1f\n",
                loads.size(), Median(loads));
    if (!durable.empty()) {
        std::printf(
            "landing reply to the journal on the disk (ms, %zu jumps): median %.2f p99 %.2f\n",
            durable.size(), Median(durable), P99(durable));
    }
    return 0;
}
