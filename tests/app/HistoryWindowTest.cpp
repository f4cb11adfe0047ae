// SPDX-License-Identifier: GPL-3.0-or-later
// The history window against a library made in the test: what its lists
// show and in which order, the search, a series opened into the main view,
// two series compared, the update after a save, and an empty library.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <deque>
#include <filesystem>

#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "app/DropProfileView.h"
#include "app/HistoryGroups.h"
#include "app/HistoryTestingDays.h"
#include "app/HistoryWindow.h"
#include "app/SeriesComparison.h"
#include "core/DropJumps.h"
#include "files/CBrumoResultIo.h"
#include "tests/app/FrameDocument.h"
#include "tests/app/HistoryStock.h"
#include "tests/app/SessionStock.h"
#include "tests/app/StationHarness.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/RunProgram.h"

namespace brumo {
namespace {

class History : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", fx.Dir().Join("config").c_str(), 1);
        EmulatorOptions o;
        o.waitMinMs = o.waitMaxMs = 30;
        o.flightMinMs = 400;
        o.flightMaxMs = 500;
        fx.AddDevice(5, o);
    }
    // Records the stock athletes (and `extra`) before the station starts.
    void Stock(const std::function<void(AthleteLibrary&)>& extra = {}) {
        AthleteLibrary library;
        QString error;
        std::filesystem::create_directories(fx.Dir().Join("data"));
        ASSERT_TRUE(
            library.Open(QString::fromStdString(fx.Dir().Join("data/library.sqlite")), error))
            << error.toStdString();
        ASSERT_TRUE(test::StockLibrary(library));
        if (extra) extra(library);
    }
    HistoryWindow& Open() {
        frame = test::StandInFrame(fx.Dir().Join("data/"), fx.Catalog(), recorded, jumps, dialogOk,
                                   chosen);
        frame->ShowHistory();
        return *frame->History();
    }
    template <typename T>
    T* Part(const char* name) {
        return frame->History()->findChild<T*>(QString::fromLatin1(name));
    }
    QTableView* Athletes() { return Part<QTableView>(HistoryWindow::kAthletesName); }
    QTableView* Series() { return Part<QTableView>(HistoryWindow::kSeriesName); }
    QString Cell(QTableView* view, int row, int column) {
        return view->model()->index(row, column).data().toString();
    }
    // Selects rows of the series list as a user does with Ctrl.
    void SelectSeries(std::initializer_list<int> rows) {
        Series()->clearSelection();
        for (int r : rows) {
            Series()->selectionModel()->select(
                Series()->model()->index(r, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    test::LinkFixture fx;
    test::RecordingMessages recorded;
    test::FrameDocument doc{[this] { return &frame->Session(); }};
    std::unique_ptr<CMainFrame> frame;
    uint32_t jumps = 2;
    const bool dialogOk = true;
    std::string chosen;
};

// Athletes by number with their count and last date; the selected
// athlete's series newest first with the station's decimals; the search
// by number or name; the chart with one line, two with a second athlete.
TEST_F(History, ListsAthletesAndTheirSeriesAndSearches) {
    Stock();
    HistoryWindow& w = Open();
    ASSERT_EQ(Athletes()->model()->rowCount(), 2);
    EXPECT_EQ(Cell(Athletes(), 0, 0), "1");
    EXPECT_EQ(Cell(Athletes(), 0, 1), QString::fromUtf8("山田 太郎"));
    EXPECT_EQ(Cell(Athletes(), 0, 2), "14");
    ASSERT_EQ(Series()->model()->rowCount(), 14);
    EXPECT_EQ(Cell(Series(), 0, HistoryWindow::kTrial), "14");  // newest first
    EXPECT_EQ(Cell(Series(), 13, HistoryWindow::kTrial), "1");
    const ResultSet newest = test::StockSeries(1, 13, 30.0, 0.45);
    JumpStatistics flight, height, power;
    int32_t code = 0;
    ASSERT_TRUE(newest.ComputeStatistics(flight, height, power, code));
    EXPECT_EQ(Cell(Series(), 0, HistoryWindow::kBest),
              QLocale().toString(height.maximum * 100.0, 'f', 3));
    EXPECT_EQ(Cell(Series(), 0, HistoryWindow::kWeight), QLocale().toString(61.5, 'f', 2));
    // Sorting by another column, then back.
    Series()->sortByColumn(HistoryWindow::kTrial, Qt::AscendingOrder);
    EXPECT_EQ(Cell(Series(), 0, HistoryWindow::kTrial), "1");
    ASSERT_EQ(w.Chart().Lines().size(), 1u);
    EXPECT_EQ(w.Chart().Lines()[0].points.size(), 14u);
    // The search, as typed.
    QLineEdit* search = Part<QLineEdit>(HistoryWindow::kSearchName);
    struct Case {
        const char* typed;
        int rows;
    } cases[] = {{"2", 1}, {"花子", 1}, {"山田 太", 1}, {"x", 0}, {"", 2}, {"ﾁｮｳﾔｸ", 0}};
    for (const Case& c : cases) {
        search->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(Athletes()->model()->rowCount(), c.rows) << c.typed;
    }
    // A reading typed in its box is found as the search folds it.
    w.askReading = [](const QString&, QString& reading) {
        reading = QString::fromUtf8("ちょうやく はなこ");
        return true;
    };
    ASSERT_TRUE(w.EditReading(2));
    search->setText(QString::fromUtf8("ﾁｮｳﾔｸ"));
    EXPECT_EQ(Athletes()->model()->rowCount(), 1);
    search->setText(QStringLiteral("花子"));
    EXPECT_EQ(Cell(Series(), 0, HistoryWindow::kWeight), QLocale().toString(52.0, 'f', 2));
    search->clear();
    // The pointer on a point labels it; leaving the chart takes the label.
    auto* view = Part<QWidget>(HistoryWindow::kChartName);
    bool labelled = false;
    int line = -1, point = -1;
    for (int x = 0; x < view->width() && !labelled; x += 2) {
        for (int y = 0; y < view->height() && !labelled; y += 2) {
            if (!w.Chart().PointAt(QRectF(view->rect()), QPointF(x, y), line, point)) continue;
            QTest::mouseMove(view, QPoint(x, y));
            labelled = w.Chart().Hovered(line, point);
        }
    }
    EXPECT_TRUE(labelled);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_FALSE(w.Chart().Hovered(line, point));
    // A second athlete on the chart.
    w.SelectAthlete(1);
    auto* versus = Part<QComboBox>(HistoryWindow::kVersusName);
    versus->setCurrentIndex(versus->findData(2u));
    ASSERT_EQ(w.Chart().Lines().size(), 2u);
    EXPECT_TRUE(w.Chart().Lines()[1].name.contains(QString::fromUtf8("跳躍 花子")));
}

// Two series compared: the heights' statistics side by side with the
// difference of the newer from the older, in cm and %.
TEST_F(History, TwoSeriesAreComparedWithTheirDifference) {
    Stock();
    Open();
    SelectSeries({0, 13});  // the newest and the oldest
    auto* compare = Part<QAbstractButton>(HistoryWindow::kCompareName);
    ASSERT_TRUE(compare->isEnabled());
    compare->click();
    auto* dialog = Part<QDialog>(SeriesComparison::kName);
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->findChild<QTableWidget*>(SeriesComparison::kTableName);
    JumpStatistics f, older, newer, p;
    int32_t code = 0;
    ASSERT_TRUE(test::StockSeries(1, 0, 30.0, 0.45).ComputeStatistics(f, older, p, code));
    ASSERT_TRUE(test::StockSeries(1, 13, 30.0, 0.45).ComputeStatistics(f, newer, p, code));
    const QLocale l;
    const double diff = (newer.mean - older.mean) * 100.0;
    EXPECT_EQ(table->item(1, 0)->text(), l.toString(older.mean * 100.0, 'f', 3));
    EXPECT_EQ(table->item(1, 1)->text(), l.toString(newer.mean * 100.0, 'f', 3));
    EXPECT_EQ(table->item(1, 2)->text(), "+" + l.toString(diff, 'f', 3));
    EXPECT_EQ(table->item(1, 3)->text(),
              "+" + l.toString(diff / (older.mean * 100.0) * 100.0, 'f', 1));
    EXPECT_EQ(table->item(0, 2)->text(), "0");  // eight jumps each
    SelectSeries({0});
    EXPECT_FALSE(compare->isEnabled());
}

// Enter on a series loads its file into the main view as the load command
// does: the same question first while unsaved jumps would be lost.
TEST_F(History, ASeriesOpensIntoTheMainView) {
    const std::string file = fx.Dir().Join("kept.csv");
    Stock([&](AthleteLibrary& library) {
        const ResultSet s = test::StockSeries(1, 20, 30.0, 0.45);
        int32_t code = 0;
        ASSERT_TRUE(CBrumoResultIo::Save(file, s, code));
        AthleteLibrary::Recorded outcome{};
        QString error;
        ASSERT_TRUE(
            library.Record(s, SeriesTerms{8, 200}, QString::fromStdString(file), outcome, error));
    });
    Open();
    ASSERT_EQ(Cell(Series(), 0, HistoryWindow::kTrial), "21");
    Series()->setCurrentIndex(Series()->model()->index(0, 0));
    QTest::keyClick(Series(), Qt::Key_Return);
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_EQ(doc.Series().GetJumpCount(), 8u);
    EXPECT_EQ(doc.Series().trialNumber, 21u);
    EXPECT_TRUE(frame->windowTitle().startsWith("kept.csv"));
    // With a jump measured and not saved: asked first; No keeps it.
    frame->Controller().OnConditions();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 5000));
    QTest::keyClick(frame->View(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.Series().GetJumpCount() == 1; }, 10000));
    recorded.answers = {false};
    QTest::keyClick(Series(), Qt::Key_Return);
    ASSERT_EQ(recorded.questions.size(), 1u);
    EXPECT_EQ(recorded.questions[0], "計測結果が保存されていません。上書きしますか？");
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);
}

// A series saved while the window is open shows at once.
TEST_F(History, ASaveShowsInTheOpenWindow) {
    Stock();
    Open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 5000));
    for (uint32_t n = 1; n <= jumps; ++n) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 5000));
        QTest::keyClick(frame->View(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= n; }, 10000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Action(Command::kSave)->isEnabled(); }, 5000));
    chosen = fx.Dir().Join("new");
    frame->Action(Command::kSave)->trigger();
    // Subject 1 of the stand-in dialog is "山田", not the stock's "山田 太郎":
    // the number is the athlete, its latest name the newest series'.
    ASSERT_EQ(Series()->model()->rowCount(), 15);
    EXPECT_EQ(Cell(Athletes(), 0, 1), QString::fromUtf8("山田"));
    EXPECT_EQ(Cell(Series(), 0, HistoryWindow::kJumps), "2");
}

// An empty library says what to do; the import is one click away and says
// what it took and what it refused, with the reason.
TEST_F(History, AnEmptyLibraryOffersTheImport) {
    HistoryWindow& w = Open();
    auto* pages = w.findChild<QStackedWidget*>(QString::fromLatin1(HistoryWindow::kPagesName));
    ASSERT_EQ(pages->currentWidget()->objectName(), HistoryWindow::kEmptyName);
    const std::string folder = fx.Dir().Join("results");
    fx.Dir().MakeDirs("results");
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(folder + "/a.csv", test::StockSeries(3, 0, 28.0, 0.0), code));
    fx.Dir().Write("results/notes.csv", "not a result file\n");
    w.chooseFolder = [&] { return QString::fromStdString(folder); };
    Part<QAbstractButton>(HistoryWindow::kImportName)->click();
    const QString said = Part<QLabel>(HistoryWindow::kImportedName)->text();
    EXPECT_TRUE(said.startsWith(
        QString::fromUtf8("1 件を取り込みました (0 件は登録済み、1 件は読めませんでした)。")))
        << said.toStdString();
    EXPECT_TRUE(said.contains("notes.csv")) << said.toStdString();
    EXPECT_NE(pages->currentWidget()->objectName(), HistoryWindow::kEmptyName);
    EXPECT_EQ(Cell(Athletes(), 0, 0), "3");
}

// A club's server that does not answer: the window says so and shows the
// station's local copy.
TEST_F(History, AnUnreachableServerShowsTheLocalCopy) {
    Stock();
    setenv("BRUMO_LIBRARY", "postgresql://brumo@%2Fno%2Fsuch%2Fsocket/x", 1);
    Open();
    unsetenv("BRUMO_LIBRARY");
    auto* notice = Part<QLabel>(HistoryWindow::kNoticeName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isHidden(); }, 10000));
    EXPECT_TRUE(notice->text().startsWith(QString::fromUtf8("サーバーに接続できません。")))
        << notice->text().toStdString();
    EXPECT_EQ(Athletes()->model()->rowCount(), 2);
}

// A club's server that takes the connection and never answers: the window
// shows the station's copy at once, and says why once the server's wait
// has run out; the wait is never the window's.
TEST_F(History, AServerThatNeverAnswersDoesNotHoldTheWindow) {
    Stock();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const std::string uri = "postgresql://brumo@127.0.0.1:" + std::to_string(silent.serverPort()) +
                            "/x?connect_timeout=3";
    setenv("BRUMO_LIBRARY", uri.c_str(), 1);
    Open();
    unsetenv("BRUMO_LIBRARY");
    auto* notice = Part<QLabel>(HistoryWindow::kNoticeName);
    EXPECT_EQ(Athletes()->model()->rowCount(), 2);  // the station's copy
    EXPECT_TRUE(notice->isHidden());                // the server is still being asked
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice->isHidden(); }, 20000));
    EXPECT_TRUE(notice->text().startsWith(QString::fromUtf8("サーバーに接続できません。")))
        << notice->text().toStdString();
}

// The athlete's report covers the span chosen; the export takes the span's
// series (or the ones selected) as the library keeps them, as the
// comparison does: the stock series recorded without a file are handed out
// too.
TEST_F(History, TheSpansReportAndItsSeriesAsASpreadsheet) {
    std::vector<ResultSet> filed = {test::StockSeries(1, 20, 30.0, 0.45),
                                    test::StockSeries(1, 21, 30.0, 0.45)};
    Stock([&](AthleteLibrary& library) {
        for (size_t i = 0; i < filed.size(); ++i) {
            const std::string path = fx.Dir().Join("filed" + std::to_string(i) + ".csv");
            int32_t code = 0;
            ASSERT_TRUE(CBrumoResultIo::Save(path, filed[i], code));
            AthleteLibrary::Recorded outcome{};
            QString error;
            ASSERT_TRUE(library.Record(filed[i], SeriesTerms{8, 200}, QString::fromStdString(path),
                                       outcome, error));
        }
    });
    HistoryWindow& w = Open();
    std::string target;
    QString wanted;
    std::vector<QString> proposed;
    w.HandOuts().choose = [&](const QString&, const QString& name, const QString& filters,
                              QString& filter) {
        proposed.push_back(name);
        for (const QString& f : filters.split(QStringLiteral(";;"))) {
            if (f.endsWith(wanted)) filter = f;
        }
        return target;
    };
    auto* from = Part<QDateEdit>(HistoryWindow::kFromName);
    auto* to = Part<QDateEdit>(HistoryWindow::kToName);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->date(), QDate(2026, 6, 1));  // the whole history to begin with
    EXPECT_EQ(to->date(), QDate(2026, 6, 1).addDays(21 * 13));
    // The report of the last two series' days.
    from->setDate(QDate(2026, 6, 1).addDays(20 * 13));
    target = fx.Dir().Join("athlete");
    wanted = QStringLiteral("(*.pdf)");
    // The dialog opens in the athlete's folder of the station's result
    // folder, the athlete's name in the file name as in that folder's: no
    // spaces, no path separators.
    const std::string results = fx.Dir().Join("results");
    fx.Dir().MakeDirs("results/No1-山田太郎");
    w.HandOuts().resultFolder = [&] { return results; };
    ASSERT_EQ(w.WriteReport(), fx.Dir().Join("athlete.pdf"));
    ASSERT_FALSE(proposed.empty());
    EXPECT_EQ(proposed.back(), QString::fromStdString(results + "/No1-山田太郎/No1-山田太郎.pdf"));
    const std::string text =
        test::RunProgram({"pdftotext", "-layout", fx.Dir().Join("athlete.pdf"), "-"}).out;
    EXPECT_NE(text.find("山田 太郎"), std::string::npos);
    EXPECT_NE(text.find("2027/02/16 – 2027/03/01"), std::string::npos) << text;
    EXPECT_NE(text.find("2027/03/01 09:30"), std::string::npos) << text;
    EXPECT_EQ(text.find("2027/02/03 09:30"), std::string::npos) << text;  // before the span
    // The span's two series, read from their files, as a workbook.
    target = fx.Dir().Join("span");
    wanted = QStringLiteral("(*.xlsx)");
    ASSERT_EQ(w.WriteExport(), fx.Dir().Join("span.xlsx"));
    EXPECT_TRUE(w.HandOuts().Unread().isEmpty());
    const test::ProgramRun sheets = test::RunProgram(
        {"/usr/bin/python3", "-c",
         "import openpyxl,sys; print(len(openpyxl.load_workbook(sys.argv[1]).sheetnames))",
         fx.Dir().Join("span.xlsx")});
    if (sheets.status == 0) {
        EXPECT_EQ(sheets.out, "3\n");  // the summary and two series
    }
    // The whole history, the series without a file too; power is given by
    // the station's formula, as the main window's hand-outs give it.
    from->setDate(QDate(2026, 6, 1));
    target = fx.Dir().Join("all.csv");
    wanted = QStringLiteral("(*.csv)");
    w.HandOuts().powerFormula = [] { return PowerFormula::kSayersCmj; };
    ASSERT_EQ(w.WriteExport(), fx.Dir().Join("all.csv"));
    EXPECT_TRUE(w.HandOuts().Unread().isEmpty());
    QFile csv(QString::fromStdString(fx.Dir().Join("all.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QString::fromUtf8("パワー")));
}

// The history's testing days: the sessions listed newest first, the board
// of one with its flags in words, two compared athlete by athlete, one
// reopened in the main window's testing day.
TEST_F(History, TestingDaysAreListedComparedAndReopened) {
    Stock([](AthleteLibrary& library) {
        ASSERT_TRUE(test::StockSquad(library, 21, QStringLiteral("U18")));
        QString error;
        AthleteLibrary::Recorded outcome{};
        for (const char* day : {"2026-12-10", "2026-12-17"}) {
            TestingSession s{QString(),
                             QString::fromLatin1(day),
                             QStringLiteral("U18"),
                             {},
                             JumpType::kCmj,
                             3,
                             QString(),
                             {}};
            ASSERT_TRUE(TestingSessions(library).Start(s, error));
            const QDate on = QDate::fromString(s.day, Qt::ISODate);
            for (uint32_t n = 21; n <= 28; ++n) {
                // 23 is well below the usual level on the 17th.
                const double cm = 30.0 + (n - 20) * 2.5 + (n == 23 && on.day() == 17 ? -6.0 : 0.3);
                ASSERT_TRUE(library.Record(test::SquadSeries(n, on, cm, 8 + on.day()),
                                           SeriesTerms{3, 200, s.id.toStdString()}, QString(),
                                           outcome, error));
            }
        }
    });
    HistoryWindow& history = Open();
    history.Tabs()->setCurrentIndex(1);
    HistoryTestingDays& days = history.TestingDays();
    ASSERT_EQ(days.Sessions().size(), 2u);
    EXPECT_EQ(days.Sessions()[0].day, QStringLiteral("2026-12-17"));
    days.Select({0});
    const SessionBoardModel& board = days.Board();
    ASSERT_EQ(board.rowCount(), 8);
    EXPECT_EQ(board.index(2, SessionBoardModel::kReadiness).data().toString(),
              QString::fromUtf8("基準値より低い"));
    EXPECT_EQ(board.index(0, SessionBoardModel::kReadiness).data().toString(), QString());
    days.Select({0, 1});
    const QStandardItemModel& compared = days.Comparison();
    ASSERT_EQ(compared.rowCount(), 8);
    EXPECT_EQ(compared.horizontalHeaderItem(2)->text(), QStringLiteral("2026-12-10"));
    EXPECT_TRUE(compared.item(2, 4)->text().startsWith(u'-'))
        << compared.item(2, 4)->text().toStdString();
    EXPECT_TRUE(compared.item(0, 4)->text().startsWith(u'+') ||
                compared.item(0, 4)->text().startsWith(u'-'));
    days.Select({0});
    history.findChild<QPushButton*>(QString::fromLatin1(HistoryTestingDays::kReopenName))->click();
    TestingDay& day = frame->TestingDays().Day();
    ASSERT_TRUE(day.Active());
    EXPECT_EQ(frame->TestingDays().Opened().id, days.Sessions()[0].id);
    EXPECT_EQ(doc.Series().subjectNumber, 21u);
}

// Groups kept from the history: a new one with its athletes, one added,
// one taken out, a number the library does not know refused and said, the
// group removed (its athletes stay).
TEST_F(History, GroupsAreMadeChangedAndRemoved) {
    Stock([](AthleteLibrary& library) {
        ASSERT_TRUE(test::StockSquad(library, 21, QStringLiteral("U18")));
    });
    HistoryWindow& history = Open();
    history.Tabs()->setCurrentIndex(2);
    HistoryGroups& groups = history.Groups();
    ASSERT_EQ(groups.Groups().rowCount(), 1);
    std::deque<QString> answers = {QStringLiteral("Sprint"), QStringLiteral("21, 22")};
    groups.askText = [&](const QString&, const QString&, QString& text) {
        if (answers.empty()) return false;
        text = answers.front();
        answers.pop_front();
        return true;
    };
    ASSERT_TRUE(groups.NewGroup());
    ASSERT_EQ(groups.Groups().rowCount(), 2);
    EXPECT_EQ(groups.Members().rowCount(), 2);
    answers = {QStringLiteral("23")};
    ASSERT_TRUE(groups.AddMembers());
    EXPECT_EQ(groups.Members().rowCount(), 3);
    answers = {QStringLiteral("999")};
    EXPECT_FALSE(groups.AddMembers());  // the library does not know 999
    EXPECT_EQ(groups.Members().rowCount(), 3);
    answers = {QStringLiteral("x, 3")};
    EXPECT_FALSE(groups.AddMembers());
    auto* members =
        history.findChild<QTableView*>(QString::fromLatin1(HistoryGroups::kMembersName));
    members->selectionModel()->select(members->model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(groups.RemoveMembers());
    EXPECT_EQ(groups.Members().rowCount(), 2);
    ASSERT_TRUE(groups.RemoveGroup());
    EXPECT_EQ(groups.Groups().rowCount(), 1);
    EXPECT_EQ(Athletes()->model()->rowCount() > 0, true);
}

// A day with a squat and a countermovement series of one athlete gives the
// eccentric utilisation ratio under the chart; an athlete without one shows none.
TEST_F(History, SquatAgainstCountermovementIsShownDayByDay) {
    Stock([](AthleteLibrary& library) {
        QString error;
        AthleteLibrary::Recorded outcome{};
        ResultSet squat = test::SquadSeries(1, QDate(2026, 12, 17), 30.0, 40);
        squat.type = JumpType::kSj;
        ASSERT_TRUE(library.Record(squat, SeriesTerms{3, 200}, QString(), outcome, error));
        ASSERT_TRUE(library.Record(test::SquadSeries(1, QDate(2026, 12, 17), 36.0, 41),
                                   SeriesTerms{3, 200}, QString(), outcome, error));
    });
    HistoryWindow& history = Open();
    auto* eur = Part<QLabel>(HistoryWindow::kEurName);
    history.SelectAthlete(1);
    ASSERT_TRUE(eur->isVisibleTo(&history));
    EXPECT_TRUE(eur->text().contains(QStringLiteral("2026/12/17 1."))) << eur->text().toStdString();
    history.SelectAthlete(2);
    EXPECT_FALSE(eur->isVisibleTo(&history));
}

// An athlete's drop jumps make a profile in a tab beside the trend: the
// newest day first, an earlier day to choose; an athlete without drop jumps
// has the trend alone.
TEST_F(History, TheDropJumpProfileOfADayIsChosenUnderTheChart) {
    Stock([](AthleteLibrary& library) {
        QString error;
        AthleteLibrary::Recorded outcome{};
        const struct {
            int day;
            uint32_t drop, trial, contactUs;
        } drops[] = {
            {10, 30, 50, 250000}, {17, 20, 51, 250000}, {17, 40, 52, 200000}, {17, 60, 53, 300000}};
        for (const auto& d : drops) {
            ResultSet s = test::SquadSeries(1, QDate(2026, 12, d.day), 30.0, d.trial);
            s.startTime[4] = static_cast<uint8_t>(d.trial);  // one start a series
            s.type = JumpType::kDj;
            s.dropCm = d.drop;
            s.instants = {1000000 + d.contactUs, 1500000 + d.contactUs};
            s.drops = {1000000};
            ASSERT_TRUE(library.Record(s, SeriesTerms{1, 200}, QString(), outcome, error))
                << error.toStdString();
        }
    });
    HistoryWindow& history = Open();
    auto* profile = Part<DropProfileView>(DropProfileView::kName);
    auto* day = Part<QComboBox>(DropProfileView::kDayName);
    auto* tabs = Part<QTabWidget>(HistoryWindow::kChartTabsName);
    history.SelectAthlete(1);
    ASSERT_EQ(tabs->indexOf(profile), 1);  // beside the trend
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_EQ(day->count(), 2);
    EXPECT_EQ(day->currentText(), QStringLiteral("2026/12/17"));
    ASSERT_EQ(profile->Steps().size(), 3u);
    EXPECT_EQ(DropJumps::BestDrop(profile->Steps()), 40u);
    day->setCurrentIndex(1);
    ASSERT_EQ(profile->Steps().size(), 1u);
    EXPECT_EQ(profile->Steps()[0].dropCm, 30u);
    history.SelectAthlete(2);
    EXPECT_EQ(tabs->indexOf(profile), -1);
    EXPECT_FALSE(tabs->tabBar()->isVisibleTo(&history));  // the trend alone, as before
}

}  // namespace
}  // namespace brumo
