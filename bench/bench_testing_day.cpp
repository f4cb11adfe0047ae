// SPDX-License-Identifier: GPL-3.0-or-later
// A testing day's figures (offscreen, or Xvfb with QT_QPA_PLATFORM=xcb): a
// squad of 40 athletes with six weeks of history each, three jumps an
// athlete. PageDown until the next athlete's series has begun (the last
// one's file written off the interface thread and recorded in the
// library); and each landing until the main view, then the athletes'
// screen, has painted it (the leaderboard is rebuilt before either).
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchTiming.h"
#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "tests/app/SessionStock.h"
#include "tests/app/StationHarness.h"

namespace {

using brumo::bench::Max;
using brumo::bench::Median;
using brumo::bench::Putd;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, which is when Qt picks its platform plugin. A value
    // already in the environment is kept, so the run can be pointed at xcb.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    brumo::EmulatorOptions silent;
    silent.waitMinMs = silent.waitMaxMs = 10000000;  // jumps come from this program
    brumo::test::StationHarness station(3, silent);
    brumo::DeviceEmulator& device = station.device;
    const auto& doc = station.doc;
    constexpr uint32_t kAthletes = 40;
    {
        brumo::AthleteLibrary library;
        QString error;
        if (!library.Open(QString::fromStdString(station.fx.Dir().Join("data/library.sqlite")),
                          error))
            return 1;
        // Five calls, with first = 1, 9, 17, 25 and 33. The library goes out of scope with this
        // block, before the window is made.
        for (uint32_t first = 1; first <= kAthletes; first += 8) {
            if (!brumo::test::StockSquad(library, first, QStringLiteral("Squad"), 25.0)) return 1;
        }
    }
    std::unique_ptr<brumo::CMainFrame> window = station.MakeFrame();
    brumo::CMainFrame& frame = *window;
    // Stands in for the dialog: it fills in the port and baud rate and returns true, so no modal
    // window waits for a user.
    frame.conditionsDialog = [](brumo::MeasurementSettings& s) {
        s.portNumber = 3;
        s.baudRate = 256000;
        return true;
    };
    brumo::TestingDayPanels& day = frame.TestingDays();
    const std::string results = station.fx.Dir().Join("results");
    frame.Session().Folders().Set(results, results);
    // Must be set before the startDay action is triggered below, since that start takes its
    // answers from here.
    day.startDialog = brumo::test::StartsDay(QStringLiteral("Squad"), 3);
    frame.show();
    frame.InitialUpdate();
    day.Action("startDay")->trigger();
    if (!day.Day().Active()) return 1;
    brumo::AthletesScreen& screen = day.Screen();
    screen.resize(1280, 720);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&frame, 5000) || !QTest::qWaitForWindowExposed(&screen, 5000))
        return 1;
    frame.activateWindow();  // the offscreen platform activates every window shown
    (void)QTest::qWaitForWindowActive(&frame, 5000);
    // The move is done when the day says so with the next athlete's series begun.
    Clock::time_point movedAt;
    // Subject number of the move being timed; 0 means none is. The main loop sets it and the
    // watcher clears it, which is also how the loop learns that the move is over.
    uint32_t awaited = 0;
    // Heard as the window hears it: the session's change notice.
    struct MoveWatch final : brumo::SessionObserver {
        brumo::StationSession& session;
        std::function<void()> heard;
        MoveWatch(brumo::StationSession& s, std::function<void()> h)
            : session(s), heard(std::move(h)) {
            // Registered for exactly the object's lifetime. The watcher is declared after the
            // frame, so it is destroyed first and Forget still finds the session alive.
            session.Observe(*this);
        }
        ~MoveWatch() override { session.Forget(*this); }
        void SessionChanged(brumo::SessionChanges) override { heard(); }
    } watch(frame.Session(), [&] {
        // Both halves of a move must be finished: the next athlete's series is current and the
        // previous save is no longer running. The time is taken inside the notice, so the polling
        // interval of qWaitFor doesn't add to the figure.
        if (awaited != 0 && doc.Series().subjectNumber == awaited && !day.Day().Saving()) {
            movedAt = Clock::now();
            awaited = 0;
        }
    });

    std::vector<double> moves, view, athletes, behind;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool waiting = false;
    Clock::time_point written, viewAt, screenAt;
    frame.View()->painted = [&] {
        // An even count of instants means the landing is stored; after the take-off alone it is
        // odd, and such paints are ignored. A default time_point means "not painted yet", so only
        // the first paint after the landing is kept.
        if (waiting && doc.Series().instants.size() % 2 == 0 && viewAt == Clock::time_point{})
            viewAt = Clock::now();
    };
    screen.painted = [&] {
        // A paint of this screen counts only once the main view has painted the landing, so
        // screenAt is never earlier than viewAt. Clearing the flag before quitting tells success
        // from a timeout.
        if (waiting && viewAt != Clock::time_point{}) {
            screenAt = Clock::now();
            waiting = false;
            loop.quit();
        }
    };
    // The device's clock in microseconds, carried on across athletes so that instants keep rising.
    uint32_t t = 1000000;
    int capture = 0;
    for (uint32_t athlete = 1; athlete <= kAthletes; ++athlete) {
        if (athlete > 1) {
            // Set before the key is sent, so a notice that arrives while the key is being handled
            // is not missed. Athlete 1 needs no move, which leaves 39 moves for 40 athletes.
            awaited = athlete;
            const auto start = Clock::now();
            QTest::keyClick(frame.View(), Qt::Key_PageDown);
            if (!QTest::qWaitFor([&] { return awaited == 0; }, 10000)) {
                std::fprintf(stderr, "athlete %u never came on the mat\n", athlete);
                return 1;
            }
            moves.push_back(Ms(movedAt - start));
        }
        for (int jump = 0; jump < 3; ++jump) {
            // The controller must be prepared again after the previous jump or move before OnNext
            // can begin another.
            if (!QTest::qWaitFor(
                    [&] { return frame.Controller().State() == brumo::ControllerState::kPrepared; },
                    5000))
                return 1;
            frame.Controller().OnNext();
            QTest::qWait(5);
            device.Send(Putd(2, ++capture, t));
            // One instant more than a whole number of jumps: the take-off has arrived. The landing
            // is sent only after this, or the parity test in the paint callback could not tell the
            // two apart.
            if (!QTest::qWaitFor([&] { return doc.Series().instants.size() % 2 == 1; }, 5000))
                return 1;
            QTest::qWait(30);
            // Flights run from 450 to 530 ms in steps of 20. Athlete 1's first jump gives 450000 +
            // 20000 * 1, or 470 ms.
            t += 450000 + 20000 * static_cast<uint32_t>((athlete + jump) % 5);
            // Both times are reset and the flag raised before the landing is sent, so that its
            // paints find the callbacks ready.
            viewAt = screenAt = Clock::time_point{};
            waiting = true;
            written = Clock::now();
            device.Send(Putd(1, ++capture, t));
            // Ends the loop after 5 s if the paints never come. The flag is then still up, and the
            // run stops instead of recording a false time.
            guard.start(5000);
            loop.exec();
            guard.stop();
            if (waiting) return 1;
            view.push_back(Ms(viewAt - written));
            athletes.push_back(Ms(screenAt - written));
            behind.push_back(Ms(screenAt - viewAt));
            t += 1000000;
        }
    }
    std::printf(
        "PageDown to the next athlete's series begun (ms, %zu moves): median %.2f max %.2f\n",
        moves.size(), Median(moves), Max(moves));
    std::printf("landing reply to the main view painted (ms, %zu jumps): median %.2f max %.2f\n",
                view.size(), Median(view), Max(view));
    std::printf("landing reply to the athletes' screen painted (ms): median %.2f max %.2f\n",
                Median(athletes), Max(athletes));
    std::printf("athletes' screen after the main view (ms): median %.2f max %.2f\n", Median(behind),
                Max(behind));
    return 0;
}
