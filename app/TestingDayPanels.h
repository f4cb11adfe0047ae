// SPDX-License-Identifier: GPL-3.0-or-later
// The testing day in the main window: its menu and keys (PageDown / PageUp
// the next / previous athlete, Ctrl+G an athlete by number, Delete absent),
// the roster beside the graphs, the leaderboard dock (sortable), the
// athletes' screen and the session's report and spreadsheets. A front end
// of the station session's testing day: it shows what the day holds, as the
// session's change notice says, and asks it to move. The open
// session and the screen's choices are kept in the profile. Lives on the UI
// thread.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>

#include "app/AthletesScreen.h"
#include "app/SessionBoardModel.h"
#include "app/SessionHandOuts.h"
#include "library/TestingSessions.h"
#include "session/StationSession.h"

class QAction;
class QDockWidget;
class QTreeWidget;
class QMainWindow;
class QMenu;
class QSortFilterProxyModel;
class QTableView;

namespace brumo {

class TestingDayPanels final : public SessionObserver {
    Q_DECLARE_TR_FUNCTIONS(TestingDayPanels)

public:
    // Object names tests find the parts by.
    static constexpr const char* kRosterName = "roster";
    static constexpr const char* kBoardName = "leaderboard";

    TestingDayPanels(StationSession& session, QMainWindow* window);
    ~TestingDayPanels() override;

    // Set by the window: the library (null before it is open), a line of
    // news, a box for what failed, and a modal run (the listener's reports
    // wait while it is open).
    std::function<AthleteLibrary*()> library;
    std::function<void(const QString&)> news;
    std::function<void(const std::string&)> failed;
    std::function<void(const std::function<void()>&)> modal;
    // The station's jump-type choice follows an opened session's type.
    std::function<void(JumpType)> typeChosen;
    // Seams for tests: the session a start dialog would keep (false:
    // cancelled), the number Ctrl+G would take; the hand-outs' file dialog.
    std::function<bool(TestingSession&)> startDialog;
    std::function<bool(uint32_t&)> askNumber;

    SessionHandOuts& HandOuts() { return handOuts_; }
    QMenu* Menu() const { return menu_; }
    TestingDay& Day() { return session_.Day(); }
    const TestingDay& Day() const { return session_.Day(); }
    // The session the day runs (for its hand-outs).
    const TestingSession& Opened() const { return open_; }
    AthletesScreen& Screen() { return *screen_; }
    QAction* Action(const char* name) const;

    // A session chosen in the history reopened (said when a day is open).
    void Reopen(const TestingSession& session);
    // At the start, after the journal's series is back: the session the
    // profile says was open reopened, at the athlete whose series that is.
    void Resume();
    // A jump landed, a redo, a new series: the roster, the board and the
    // athletes' screen follow, once for all the changes of one event (a
    // landing at once).
    void SessionChanged(SessionChanges what) override;
    void Refresh();
    // The keys and commands enabled with the day.
    void UpdateCommands();

private:
    void Start();
    void ReopenChosen();
    void Open(const TestingSession& session, uint32_t onMat);
    void End();
    void GoTo();
    void Report();
    void Export();
    void ShowScreen(bool on);
    void FillScreenMenu();
    void RunModal(const std::function<void()>& body);
    // What a hand-out wrote, or why it did not.
    void Said(const QString& written, const std::string& why);
    void RefreshNow();

    StationSession& session_;
    QMainWindow* window_;
    TestingSession open_;
    QMenu* menu_ = nullptr;
    QMenu* screens_ = nullptr;
    QDockWidget* rosterDock_ = nullptr;
    QTreeWidget* roster_ = nullptr;
    QDockWidget* boardDock_ = nullptr;
    QTableView* board_ = nullptr;
    SessionBoardModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    std::unique_ptr<AthletesScreen> screen_;
    SessionHandOuts handOuts_;
    bool refreshDue_ = false;
};

}  // namespace brumo
