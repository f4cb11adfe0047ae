// SPDX-License-Identifier: GPL-3.0-or-later
// The window keeps every measured jump through what happens in a gym: the
// program killed outright (a real process, SIGKILL), the device unplugged and
// plugged in again, and the conditions dialog's OK on unsaved jumps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CBrumoTimerQvView.h"
#include "app/CMainFrame.h"
#include "dialogs/CCommDlg.h"
#include "dialogs/ControlId.h"
#include "files/CBrumoResultIo.h"
#include "files/SeriesJournal.h"
#include "library/AthleteGroups.h"
#include "library/AthleteLibrary.h"
#include "library/TestingSessions.h"
#include "platform/Cp932.h"
#include "profile/StationProfile.h"
#include "tests/app/FrameDocument.h"
#include "tests/app/SessionStock.h"
#include "tests/app/StationHarness.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/RecordingMessages.h"

namespace brumo {
namespace {

constexpr const char* kRestoreTwo =
    "前回保存されていない計測結果（2 回）があります。復元しますか？";
constexpr const char* kOverwrite =
    "計測結果が保存されていません。データを上書きしてよろしいですか？";

EmulatorOptions Jumping() {
    EmulatorOptions o;
    o.waitMinMs = o.waitMaxMs = 30;
    o.flightMinMs = 400;
    o.flightMaxMs = 500;
    return o;
}

class SeriesSurvival : public ::testing::Test {
protected:
    void SetUp() override {
        // A child station shares the profile when asked (a testing day's
        // open session is kept there).
        const char* profile = std::getenv("BRUMO_KILL_PROFILE");
        setenv("XDG_CONFIG_HOME", profile != nullptr ? profile : fx.Dir().Join("config").c_str(),
               1);
        const char* data = std::getenv("BRUMO_KILL_DATA");  // set for the child run
        dataFolder = data != nullptr ? data : fx.Dir().Join("data/");
        std::filesystem::create_directories(dataFolder);
    }

    // A window whose conditions dialog answers with COM5 and five jumps (or
    // Cancel when `dialogOk` is false).
    CMainFrame& Frame() {
        frame = test::StandInFrame(dataFolder, fx.Catalog(), recorded, jumps, dialogOk, chosen);
        return *frame;
    }
    bool MeasureTo(uint32_t n) {
        if (!QTest::qWaitFor(
                [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 10000)) {
            return false;
        }
        QTest::keyClick(frame->View(), Qt::Key_Return);
        return QTest::qWaitFor([&] { return doc.Series().GetJumpCount() >= n; }, 10000);
    }
    // What a station that died after two jumps of five leaves in the journal.
    bool LeaveUnsaved(ResultSet* left = nullptr) {
        SeriesJournal journal;
        int error = 0;
        if (journal.Open(dataFolder, error) != SeriesJournal::OpenResult::kOpened) return false;
        CBrumoTimerQvDoc settings(recorded, [this] { return dataFolder; });
        if (!settings.LoadSettings()) return false;
        ResultSet s;
        s.BeginSeries(settings.Settings());
        s.subjectNumber = s.trialNumber = 1;
        s.subjectWeightKg = 60.0f;
        s.startTime = {26, 12, 16, 9, 30, 0};
        s.instants = {1000000, 1400000, 2000000, 2450000};
        if (left != nullptr) *left = s;
        return journal.Record(s, SeriesTerms{5, 200});
    }
    // Runs the disabled case `filter` as a station of its own, waits until it
    // writes `marker` in the data folder and kills it with SIGKILL; the
    // marker's first line (empty when the station never wrote it).
    std::string KillChildOnceItWrites(const char* filter, const std::string& marker,
                                      bool shareProfile = false) {
        // This process keeps the profile's folder it used first: the child
        // is given that one.
        const QString file = QSettings(QString::fromUtf8(StationProfile::kOrganization),
                                       QString::fromLatin1(StationProfile::kApplication))
                                 .fileName();
        const std::string profileHome =
            QFileInfo(file).dir().absolutePath().section(u'/', 0, -2).toStdString();
        pid_t child = fork();
        if (child == 0) {
            setenv("BRUMO_KILL_DATA", dataFolder.c_str(), 1);
            if (shareProfile) setenv("BRUMO_KILL_PROFILE", profileHome.c_str(), 1);
            setenv("TMPDIR", fx.Dir().Path().c_str(), 1);  // its leftovers go with ours
            const std::string only = std::string("--gtest_filter=") + filter;
            execl("/proc/self/exe", "test_app", "--gtest_also_run_disabled_tests", only.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        EXPECT_GT(child, 0);
        std::string written;
        for (int i = 0; i < 300 && written.empty(); ++i) {
            std::ifstream in(dataFolder + marker);
            std::getline(in, written);
            if (written.empty()) usleep(100000);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        return written;
    }
    // A child station's instants, for the test that kills it: written
    // whole, then renamed into "measured".
    void WriteMeasured() {
        {
            std::ofstream out(dataFolder + "measured.tmp");
            for (uint32_t v : doc.Series().instants) out << v << ' ';
        }
        std::rename((dataFolder + "measured.tmp").c_str(), (dataFolder + "measured").c_str());
    }
    static std::vector<uint32_t> Instants(const std::string& measured) {
        std::vector<uint32_t> instants;
        std::istringstream in(measured);
        for (uint32_t v; in >> v;) instants.push_back(v);
        return instants;
    }
    static bool Contains(const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    }

    test::LinkFixture fx;
    std::string dataFolder;
    test::RecordingMessages recorded;
    test::FrameDocument doc{[this] { return &frame->Session(); }};
    std::unique_ptr<CMainFrame> frame;
    const uint32_t jumps = 5;
    bool dialogOk = true;
    std::string chosen;
};

// Not a test of its own: the station that SurvivesSigkill kills. Measures two
// jumps of five, writes their instants to BRUMO_KILL_DATA/measured, waits.
TEST_F(SeriesSurvival, DISABLED_StationToBeKilled) {
    fx.AddDevice(5, Jumping());
    Frame();
    ASSERT_TRUE(frame->Controller().LinkOpen());
    ASSERT_TRUE(MeasureTo(1));
    ASSERT_TRUE(MeasureTo(2));
    WriteMeasured();
    QTest::qWait(60000);
}

TEST_F(SeriesSurvival, AKilledWindowOffersItsJumpsAtTheNextStart) {
    const std::string measured =
        KillChildOnceItWrites("SeriesSurvival.DISABLED_StationToBeKilled", "measured");
    ASSERT_FALSE(measured.empty()) << "the child station measured nothing";
    const std::vector<uint32_t> instants = Instants(measured);
    ASSERT_EQ(instants.size(), 4u);

    fx.AddDevice(5, Jumping());
    recorded.answers = {true};  // Yes: take the series back
    dialogOk = false;           // then Cancel in the conditions dialog
    Frame();
    ASSERT_FALSE(recorded.questions.empty());
    EXPECT_EQ(recorded.questions.front(), kRestoreTwo);
    EXPECT_EQ(doc.Series().instants, instants);
    EXPECT_EQ(frame->Controller().Statistics().flight.maximum,
              std::max(ResultSet::FlightSeconds(instants[0], instants[1]),
                       ResultSet::FlightSeconds(instants[2], instants[3])));
    // It comes back as begun: five jumps, two measured, to be finished; the
    // settings the dialog's OK stored before the kill open the device again.
    EXPECT_EQ(doc.Settings().jumpsPerSet, 5u);
    EXPECT_TRUE(frame->Controller().UnsavedJumps());
    ASSERT_TRUE(frame->Controller().LinkOpen());
    ASSERT_TRUE(MeasureTo(3));
    EXPECT_EQ(
        std::vector<uint32_t>(doc.Series().instants.begin(), doc.Series().instants.begin() + 4),
        instants);
}

// Not a test of its own: the station a testing day's kill test kills. Three
// athletes of a group in a testing day of three jumps each: the first one's
// series measured and saved by PageDown, two jumps of the second one; their
// instants go to BRUMO_KILL_DATA/measured, then it waits.
TEST_F(SeriesSurvival, DISABLED_TestingDayToBeKilled) {
    {
        AthleteLibrary library;
        QString error;
        ASSERT_TRUE(library.Open(QString::fromStdString(dataFolder) + "library.sqlite", error));
        for (uint32_t n = 1; n <= 3; ++n) {
            AthleteLibrary::Recorded outcome{};
            ASSERT_TRUE(library.Record(test::SquadSeries(n, QDate(2026, 12, 10), 30.0, 1),
                                       SeriesTerms{3, 200}, QString(), outcome, error));
        }
        ASSERT_TRUE(AthleteGroups(library).Add(QStringLiteral("Trio"), {1, 2, 3}, error));
    }
    fx.AddDevice(5, Jumping());
    chosen = dataFolder;
    StationProfile::SetResultFolder(QString::fromStdString(dataFolder));
    Frame();
    ASSERT_TRUE(frame->Controller().LinkOpen());
    TestingDayPanels& day = frame->TestingDays();
    day.startDialog = test::StartsDay(QStringLiteral("Trio"), 3);
    day.Action("startDay")->trigger();
    ASSERT_TRUE(day.Day().Active());
    for (uint32_t n = 1; n <= 3; ++n) ASSERT_TRUE(MeasureTo(n));
    QTest::keyClick(frame->View(), Qt::Key_PageDown);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return doc.Series().subjectNumber == 2 && !day.Day().Saving(); }, 10000));
    ASSERT_TRUE(MeasureTo(1));
    ASSERT_TRUE(MeasureTo(2));
    WriteMeasured();
    QTest::qWait(60000);
}

// A window killed in a testing day: the next start takes the journal's
// jumps back and the day goes on at the athlete who was on the mat, the
// first athlete's saved series on the board; moving on saves the second.
TEST_F(SeriesSurvival, AKilledTestingDayGoesOnAtTheAthleteOnTheMat) {
    const std::string measured =
        KillChildOnceItWrites("SeriesSurvival.DISABLED_TestingDayToBeKilled", "measured", true);
    ASSERT_FALSE(measured.empty()) << "the child station measured nothing";
    const std::vector<uint32_t> instants = Instants(measured);
    ASSERT_EQ(instants.size(), 4u);

    fx.AddDevice(5, Jumping());
    recorded.answers = {true};  // Yes: take the series back
    dialogOk = false;           // then Cancel in the conditions dialog
    Frame();
    EXPECT_EQ(recorded.questions.front(), kRestoreTwo);
    TestingDayPanels& day = frame->TestingDays();
    ASSERT_TRUE(day.Day().Active());
    ASSERT_TRUE(day.Day().Athletes().Current());
    EXPECT_EQ(*day.Day().Athletes().Current(), 1u);  // the second athlete
    EXPECT_EQ(doc.Series().instants, instants);
    const std::vector<BoardRow> board = day.Day().Board();
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].jumps, 3);
    EXPECT_EQ(board[1].jumps, 2);
    EXPECT_EQ(board[2].jumps, 0);
    ASSERT_TRUE(frame->Controller().LinkOpen());
    ASSERT_TRUE(MeasureTo(3));
    QTest::keyClick(frame->View(), Qt::Key_PageDown);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return doc.Series().subjectNumber == 3 && !day.Day().Saving(); }, 10000));
    AthleteLibrary library;
    QString error;
    ASSERT_TRUE(library.Open(QString::fromStdString(dataFolder) + "library.sqlite", error));
    const std::vector<SessionSeries> series =
        TestingSessions(library).Series(day.Opened().id, error);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[1].subject, 2u);
    EXPECT_EQ(series[1].trial, 2u);
}

// Not a test of its own: the station that a save's kill test kills. Measures
// five jumps, saves them, says so in BRUMO_KILL_DATA/saved.done, waits.
TEST_F(SeriesSurvival, DISABLED_StationKilledAfterASave) {
    fx.AddDevice(5, Jumping());
    Frame();
    ASSERT_TRUE(frame->Controller().LinkOpen());
    for (uint32_t n = 1; n <= jumps; ++n) ASSERT_TRUE(MeasureTo(n));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Action(Command::kSave)->isEnabled(); }, 5000));
    chosen = dataFolder + "five";
    frame->Action(Command::kSave)->trigger();
    std::ofstream(dataFolder + "saved.tmp") << "saved\n";
    std::rename((dataFolder + "saved.tmp").c_str(), (dataFolder + "saved.done").c_str());
    QTest::qWait(60000);
}

// The window killed right after a save returned: the series is in the
// athlete library, once, also after the next start.
TEST_F(SeriesSurvival, AWindowKilledAfterASaveLeavesTheSeriesInTheLibraryOnce) {
    ASSERT_EQ(
        KillChildOnceItWrites("SeriesSurvival.DISABLED_StationKilledAfterASave", "saved.done"),
        "saved");
    auto seriesInLibrary = [&] {
        AthleteLibrary library;
        QString error;
        EXPECT_TRUE(library.Open(QString::fromStdString(dataFolder) + "library.sqlite", error))
            << error.toStdString();
        const std::vector<AthleteRow> athletes = library.Athletes(error);
        return athletes.size() == 1 ? athletes[0].seriesCount : -1;
    };
    EXPECT_EQ(seriesInLibrary(), 1);
    dialogOk = false;
    Frame();  // the next start: nothing to take back, nothing recorded twice
    EXPECT_TRUE(recorded.questions.empty());
    frame.reset();
    EXPECT_EQ(seriesInLibrary(), 1);
}

// No at the start moves the series into the recovered folder and says
// where; nothing is asked again at the next start.
TEST_F(SeriesSurvival, NoAtTheStartMovesTheSeriesIntoRecovered) {
    ASSERT_TRUE(LeaveUnsaved());
    recorded.answers = {false};
    Frame();
    ASSERT_EQ(recorded.questions.size(), 1u);
    EXPECT_EQ(recorded.questions[0], kRestoreTwo);
    const std::string path = dataFolder + "recovered/20261216-093000.csv";
    EXPECT_TRUE(
        Contains(recorded.messages,
                 "保存されていなかった計測結果（2 回）を次のファイルに移しました。\r\n" + path));
    ResultSet moved;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(path, moved, code)) << code;
    EXPECT_EQ(moved.GetJumpCount(), 2u);
    EXPECT_EQ(doc.Series().GetJumpCount(), 0u);
    frame.reset();
    recorded.questions.clear();
    Frame();
    EXPECT_TRUE(recorded.questions.empty());
}

// No at the start when "recovered" cannot be made: the series is not given
// up, it stays the station's (and the journal's) until it is saved.
TEST_F(SeriesSurvival, NoWithNowhereToFileKeepsTheSeries) {
    ResultSet s;
    ASSERT_TRUE(LeaveUnsaved(&s));
    std::ofstream(dataFolder + "recovered") << "a file where the folder would go";
    recorded.answers = {false};
    Frame();
    EXPECT_TRUE(
        std::any_of(recorded.messages.begin(), recorded.messages.end(), [](const std::string& m) {
            return m.find("計測結果は復元して残します") != std::string::npos;
        }));
    EXPECT_EQ(doc.Series().instants, s.instants);
    EXPECT_TRUE(frame->Controller().UnsavedJumps());
    std::ifstream in(dataFolder + SeriesJournal::kFileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(SeriesJournal::Parse(bytes).NeedsRecovery());
}

// The cable is pulled after two jumps of five and plugged in again: the
// series goes on by itself, Enter measures on without a question, and the
// saved file holds all five jumps.
TEST_F(SeriesSurvival, TheDeviceLeavesAndComesBack) {
    DeviceEmulator& device = fx.AddDevice(5, Jumping());
    Frame();
    ASSERT_TRUE(MeasureTo(1));
    ASSERT_TRUE(MeasureTo(2));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 5000));
    device.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Controller().LinkLost(); }, 5000));
    // Said in the status bar, no box (a box would hold the watch).
    EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
    EXPECT_EQ(frame->StatePane()->text(),
              QString::fromUtf8("COM5 の装置が応答しなくなりました。戻るのを待っています…"));
    EXPECT_EQ(frame->StatusPane()->text(), QStringLiteral("NG(1)"));
    EXPECT_TRUE(frame->Action(Command::kSave)->isEnabled());  // saveable while it is away
    EXPECT_EQ(doc.Series().GetJumpCount(), 2u);
    fx.AddDevice(5, Jumping());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Controller().LinkOpen(); }, 5000));
    EXPECT_TRUE(frame->statusBar()->currentMessage().startsWith(
        QString::fromUtf8("装置が再接続されました (COM5)")));
    EXPECT_TRUE(frame->Controller().LinkOpen());
    EXPECT_EQ(frame->StatePane()->text(), QString::fromUtf8("レディ"));  // as before: two of five
    for (uint32_t n = 3; n <= 5; ++n) ASSERT_TRUE(MeasureTo(n)) << n;
    EXPECT_TRUE(recorded.questions.empty());
    // The news is old once the series has ended.
    EXPECT_FALSE(frame->statusBar()->currentMessage().startsWith(
        QString::fromUtf8("装置が再接続されました")));
    chosen = fx.Dir().Join("five");
    ASSERT_TRUE(frame->Action(Command::kSave)->isEnabled());
    frame->Action(Command::kSave)->trigger();
    ResultSet saved;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Load(chosen + ".csv", saved, code)) << code;
    EXPECT_EQ(saved.GetJumpCount(), 5u);
}

// OK in the conditions dialog would begin a new series: with jumps measured
// it asks first, and No keeps the dialog open and the series as it is.
TEST_F(SeriesSurvival, TheDialogsOkAsksBeforeUnsavedJumpsGo) {
    fx.AddDevice(5, Jumping());
    Frame();
    ASSERT_TRUE(MeasureTo(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 5000));
    bool stayedOpen = false;
    frame->conditionsDialog = [&](MeasurementSettings& copy) {
        CCommDlg dialog(copy, frame->Search(), frame.get(), &recorded);
        dialog.confirmOk = [&](const MeasurementSettings& c) {
            return frame->Session().ConfirmConditions(c);
        };
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(ControlId::kOk), Qt::LeftButton);
            stayedOpen = dialog.isVisible() && !dialog.Searching();
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(ControlId::kCancel),
                              Qt::LeftButton);
        });
        return dialog.exec() == QDialog::Accepted;
    };
    recorded.answers = {false};
    frame->Action(Command::kConditions)->trigger();
    EXPECT_EQ(recorded.questions, std::vector<std::string>{kOverwrite});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(doc.Series().GetJumpCount(), 1u);
    EXPECT_TRUE(frame->Controller().LinkOpen());  // Cancel reopens the link
}

// A series taken back at a start is finished: the dialog's OK with the
// same subject and jumps keeps it without a question (the restore was the
// one question), and Enter measures on in it.
TEST_F(SeriesSurvival, TheDialogsOkKeepsARestoredSeriesWithoutAQuestion) {
    fx.AddDevice(5, Jumping());
    Frame();
    ASSERT_TRUE(MeasureTo(1));
    ASSERT_TRUE(MeasureTo(2));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame->Controller().State() == ControllerState::kPrepared; }, 5000));
    const std::vector<uint32_t> instants = doc.Series().instants;
    frame.reset();  // gone without a save, as a killed station
    recorded.questions.clear();
    recorded.answers = {true};  // Yes: take the series back
    dialogOk = false;
    Frame();
    ASSERT_EQ(recorded.questions, std::vector<std::string>{kRestoreTwo});
    ASSERT_EQ(doc.Series().instants, instants);
    frame->conditionsDialog = [&](MeasurementSettings& copy) {
        frame->Search().SetPauseMs(30);
        CCommDlg dialog(copy, frame->Search(), frame.get(), &recorded);
        dialog.confirmOk = [&](const MeasurementSettings& c) {
            return frame->Session().ConfirmConditions(c);
        };
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(ControlId::kOk), Qt::LeftButton);
        });
        if (dialog.exec() != QDialog::Accepted) return false;
        copy = dialog.settings;
        return true;
    };
    frame->Action(Command::kConditions)->trigger();
    EXPECT_EQ(recorded.questions, std::vector<std::string>{kRestoreTwo});
    EXPECT_EQ(doc.Series().instants, instants);
    ASSERT_TRUE(frame->Controller().LinkOpen());
    ASSERT_TRUE(MeasureTo(3));
    EXPECT_EQ(
        std::vector<uint32_t>(doc.Series().instants.begin(), doc.Series().instants.begin() + 4),
        instants);
}

}  // namespace
}  // namespace brumo
