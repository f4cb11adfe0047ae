// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's pictures: the station with a fresh data folder against
// the device emulator, the conditions dialog filled in (docs/conditions.png),
// a short series measured with Enter, and the main window
// (docs/station.png), then the history window of a stocked library, light
// and dark (docs/history.png, docs/history-dark.png), one athlete's single
// morning (docs/history-day.png) and two of its series
// compared (docs/compare.png), a squad's testing session as its report
// (session-report.pdf, drawn by the script), a testing day with its roster
// and leaderboard (docs/testing-day.png) and the athletes' screen, light and
// dark (docs/athletes-screen*.png), in the language the
// environment asks for; a second
// argument is added to the names (docs/station-en.png). Run by
// scripts/screenshots.sh on Xvfb.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "app/HistoryWindow.h"
#include "app/SeriesComparison.h"
#include "dialogs/CCommDlg.h"
#include "dialogs/ControlId.h"
#include "language/InterfaceTranslation.h"
#include "tests/app/HistoryStock.h"
#include "tests/app/SessionStock.h"
#include "tests/app/StationHarness.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fputs("Usage: station_screenshots OUTPUT_FOLDER [NAME_SUFFIX]\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString suffix = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    brumo::InterfaceTranslation translation(brumo::InterfaceLanguages::FromProcess());
    brumo::EmulatorOptions o;
    o.seed = 7;
    o.waitMinMs = o.waitMaxMs = 50;
    o.flightMinMs = 420;
    o.flightMaxMs = 580;
    brumo::test::StationHarness station(9, o);
    const auto& doc = station.doc;
    std::unique_ptr<brumo::CMainFrame> window = station.MakeFrame();
    if (!station.loaded) return 1;
    brumo::CMainFrame& frame = *window;
    bool dialogShot = false;
    frame.conditionsDialog = station.RealDialog(frame, [&](brumo::CCommDlg& dialog) {
        dialog.findChild<QLineEdit*>(brumo::ControlId::kSubjectName)
            ->setText(QString::fromUtf8("山田 太郎"));
        dialog.findChild<QLineEdit*>(brumo::ControlId::kWeight)->setText(QStringLiteral("61.50"));
        dialog.findChild<QLineEdit*>(brumo::ControlId::kJumpsPerSet)->setText(QStringLiteral("5"));
        if (!QTest::qWaitForWindowExposed(&dialog, 5000)) return;
        QTest::qWait(200);
        dialogShot = dialog.grab().save(folder + QStringLiteral("/conditions") + suffix +
                                        QStringLiteral(".png"));
        brumo::test::StationHarness::PressOk(dialog);
    });
    frame.show();
    frame.InitialUpdate();
    if (!frame.Controller().LinkOpen() || !dialogShot) return 1;
    for (uint32_t n = 1; n <= 4; ++n) {
        if (!QTest::qWaitFor(
                [&] { return frame.Controller().State() == brumo::ControllerState::kPrepared; },
                10000))
            return 1;
        QTest::keyClick(frame.View(), Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= n; }, 10000)) return 1;
    }
    QTest::qWait(300);
    if (!frame.grab().save(folder + QStringLiteral("/station") + suffix + QStringLiteral(".png")))
        return 1;
    // The history window on a library of two athletes over half a year,
    // the second one on the chart too; then in the dark look.
    {
        brumo::AthleteLibrary stock;
        QString error;
        if (!stock.Open(QString::fromStdString(doc.DataFolder()) + QStringLiteral("library.sqlite"),
                        error) ||
            !brumo::test::StockLibrary(stock)) {
            return 1;
        }
    }
    frame.ShowHistory();
    brumo::HistoryWindow& history = *frame.History();
    history.resize(1100, 700);
    history.SelectAthlete(1);
    auto* versus = history.findChild<QComboBox*>(brumo::HistoryWindow::kVersusName);
    versus->setCurrentIndex(versus->findData(2u));
    if (!QTest::qWaitForWindowExposed(&history, 5000)) return 1;
    // The pointer on the newest point of the first athlete: its label shows.
    auto* chart = history.findChild<QWidget*>(brumo::HistoryWindow::kChartName);
    const QRectF area(chart->rect());
    for (int x = chart->width() - 1; x > 0; x -= 2) {
        int line = -1, point = -1;
        bool found = false;
        for (int y = 0; y < chart->height() && !found; y += 2) {
            found = history.Chart().PointAt(area, QPointF(x, y), line, point) && line == 0;
            if (found) QTest::mouseMove(chart, QPoint(x, y));
        }
        if (found) break;
    }
    QTest::qWait(300);
    if (!history.grab().save(folder + QStringLiteral("/history") + suffix + QStringLiteral(".png")))
        return 1;
    // Two series compared: the newest and the oldest.
    auto* list = history.findChild<QTableView*>(brumo::HistoryWindow::kSeriesName);
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(list->model()->rowCount() - 1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    history.findChild<QAbstractButton*>(brumo::HistoryWindow::kCompareName)->click();
    auto* comparison = history.findChild<QDialog*>(brumo::SeriesComparison::kName);
    if (comparison == nullptr || !QTest::qWaitForWindowExposed(comparison, 5000)) return 1;
    QTest::qWait(300);
    if (!comparison->grab().save(folder + QStringLiteral("/compare") + suffix +
                                 QStringLiteral(".png"))) {
        return 1;
    }
    comparison->close();
    frame.SetApplicationLook(brumo::Look::kDark);
    QTest::qWait(300);
    if (!history.grab().save(folder + QStringLiteral("/history-dark") + suffix +
                             QStringLiteral(".png"))) {
        return 1;
    }
    // One morning of one athlete: each series at its time, no slope.
    frame.SetApplicationLook(brumo::Look::kFusion);
    {
        brumo::AthleteLibrary stock;
        QString error;
        if (!stock.Open(QString::fromStdString(doc.DataFolder()) + QStringLiteral("library.sqlite"),
                        error) ||
            !brumo::test::StockOneDay(stock)) {
            return 1;
        }
    }
    history.Refresh();
    versus->setCurrentIndex(0);
    history.SelectAthlete(3);
    QTest::mouseMove(chart, QPoint(1, 1));
    QTest::qWait(300);
    if (!history.grab().save(folder + QStringLiteral("/history-day") + suffix +
                             QStringLiteral(".png"))) {
        return 1;
    }
    // A squad's testing session, two athletes below their usual level, as its
    // report (screenshots.sh draws its page).
    if (!brumo::test::WriteSquadReport(
            QString::fromStdString(doc.DataFolder()) + QStringLiteral("squad.sqlite"),
            (folder + QStringLiteral("/session-report") + suffix + QStringLiteral(".pdf"))
                .toStdString())) {
        return 1;
    }
    // A testing day of the squad: three athletes measured, the fourth on the
    // mat with two jumps; the roster, the leaderboard and the athletes'
    // screen (light and dark).
    {
        brumo::AthleteLibrary stock;
        QString error;
        if (!stock.Open(QString::fromStdString(doc.DataFolder()) + QStringLiteral("library.sqlite"),
                        error) ||
            !brumo::test::StockSquad(stock, 21, QStringLiteral("U18"), 22.0)) {
            return 1;
        }
    }
    history.close();
    brumo::TestingDayPanels& day = frame.TestingDays();
    frame.Session().Folders().Set(doc.DataFolder() + "results", doc.DataFolder() + "results");
    day.startDialog = [](brumo::TestingSession& s) {
        s.day = QDate::currentDate().toString(Qt::ISODate);
        s.group = QStringLiteral("U18");
        s.seriesSize = 3;
        s.notes = QString::fromUtf8("週 1 回の計測");
        return true;
    };
    frame.resize(1366, 768);
    frame.activateWindow();  // PageDown is the window's key
    (void)QTest::qWaitForWindowActive(&frame, 5000);
    day.Action("startDay")->trigger();
    if (!day.Day().Active()) {
        std::fputs("the testing day did not start\n", stderr);
        return 1;
    }
    for (uint32_t athlete = 1; athlete <= 4; ++athlete) {
        if (athlete > 1) QTest::keyClick(frame.View(), Qt::Key_PageDown);
        if (!QTest::qWaitFor(
                [&] { return doc.Series().subjectNumber == 20 + athlete && !day.Day().Saving(); },
                10000)) {
            std::fprintf(stderr, "athlete %u never came on the mat (%u is)\n", athlete,
                         doc.Series().subjectNumber);
            return 1;
        }
        for (uint32_t n = 1; n <= (athlete == 4 ? 2u : 3u); ++n) {
            if (!QTest::qWaitFor(
                    [&] { return frame.Controller().State() == brumo::ControllerState::kPrepared; },
                    10000))
                return 1;
            QTest::keyClick(frame.View(), Qt::Key_Return);
            if (!QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= n; }, 10000)) return 1;
        }
    }
    QTest::qWait(300);
    if (!frame.grab().save(folder + QStringLiteral("/testing-day") + suffix +
                           QStringLiteral(".png")))
        return 1;
    brumo::AthletesScreen& screen = day.Screen();
    screen.SetFlags(true);
    screen.setPalette(frame.palette());
    screen.resize(1280, 720);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen, 5000)) return 1;
    QTest::qWait(200);
    if (!screen.grab().save(folder + QStringLiteral("/athletes-screen") + suffix +
                            QStringLiteral(".png")))
        return 1;
    frame.SetApplicationLook(brumo::Look::kDark);
    screen.setPalette(frame.palette());
    QTest::qWait(200);
    if (!screen.grab().save(folder + QStringLiteral("/athletes-screen-dark") + suffix +
                            QStringLiteral(".png"))) {
        return 1;
    }
    frame.SetApplicationLook(brumo::Look::kFusion);
    screen.hide();
    return 0;
}
