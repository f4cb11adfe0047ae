// SPDX-License-Identifier: GPL-3.0-or-later
// The station's main window: menu 128, toolbar "標準", the two-pane status
// bar and the main view. A front end of the station session: it answers the
// session's boxes and the conditions dialog, forwards the operator's
// commands, and shows what the session's change notice says; the
// controller draws through the session into the display, and the
// listener's reports go from the sink to the session. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QMainWindow>
#include <QMargins>
#include <functional>
#include <map>
#include <memory>

#include "app/ApplicationLooks.h"
#include "app/ArmingCountdown.h"
#include "app/DropProfilePanel.h"
#include "app/JumpTypeChoice.h"
#include "app/LibraryLink.h"
#include "app/ReplyEventSink.h"
#include "app/ReportCommands.h"
#include "app/ResultCommands.h"
#include "app/SettingsMenus.h"
#include "app/TestingDayPanels.h"
#include "device/PortSearch.h"
#include "display/MainViewDisplay.h"
#include "platform/DataFolder.h"
#include "session/SessionObserver.h"
#include "session/StationFrontEnd.h"
#include "session/StationSession.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace brumo {

class CBrumoTimerQvView;
class HistoryWindow;
class PortCatalog;

class CMainFrame final : public QMainWindow, public StationFrontEnd, public SessionObserver {
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    static constexpr const char* kAppTitle = "BrumoTimerQv";
    // Object names that tests and accessibility tools find the parts by.
    static constexpr const char* kStatusPaneName = "122";
    static constexpr const char* kToolBarName = "128";
    static constexpr const char* kAboutBoxName = "100";

    // The window hosts a station session whose data folder `folderLookup`
    // finds; LoadSettings follows before it is shown.
    explicit CMainFrame(std::function<std::string()> folderLookup = &DataFolder::Path,
                        const PortCatalog* catalog = nullptr);
    ~CMainFrame() override;

    // The settings file read (false when it cannot be: said), and the
    // whole name the profile keeps beside it.
    bool LoadSettings();

    // The view's initial update: begins an empty series, builds the picture
    // at the client size and runs the conditions command. The first one
    // also takes the series journal in the data folder and offers a series
    // it holds that was never saved.
    void InitialUpdate();
    const SeriesJournal& Journal() const { return session_.Journal(); }
    StationSession& Session() { return session_; }
    const StationSession& Session() const { return session_; }
    // The conditions dialog's device search (kept here, run off the UI thread).
    PortSearch& Search() { return search_; }
    // Where the result file dialogs open: the folder last used (kept in the
    // profile), else the user's documents folder.
    std::string ResultFolder() const { return session_.Folders().Folder(); }
    // The hand-outs (PDF, print, spreadsheets) of the series on the screen.
    ReportCommands& Reports() { return reports_; }
    // A result file handed to the station (its command line, a second
    // start): loaded as the load command loads it, the same question first
    // when unsaved jumps would be lost; a file that cannot be loaded is said.
    void OpenFile(const std::string& path);
    // Seams for tests: what a file dialog would choose; the conditions dialog.
    ResultCommands::ChooseFile chooseFile;
    std::function<bool(MeasurementSettings&)> conditionsDialog;
    std::function<void(const std::string& text, bool error)> messageBox;
    std::function<bool(const std::string& text)> questionBox;

    // StationFrontEnd.
    void ShowMessage(const std::string& text, bool error = false) override;
    bool AskYesNo(const std::string& text) override;
    bool RunConditionsDialog(MeasurementSettings& copy) override;
    void Soon(std::function<void()> task) override;
    // SessionObserver.
    void SessionChanged(SessionChanges what) override;
    void SessionNews(const std::string& text) override { ShowNews(QString::fromStdString(text)); }
    // A line of news in the status bar for a while.
    void ShowNews(const QString& text);

    MeasurementController& Controller() { return controller_; }
    MainViewDisplay& Display() { return display_; }
    CBrumoTimerQvView* View() const { return view_; }
    QAction* Action(Command command) const;
    QLabel* StatusPane() const { return pane122_; }
    // Pane 0: what the station is doing (news shows over it for a while).
    QLabel* StatePane() const { return state_; }
    static constexpr const char* kStatePaneName = "0";
    // How long news stays in pane 0.
    static constexpr int kNewsMs = 15000;
    // The place of warnings that stay until resolved (jumps not yet safe).
    QLabel* WarningPane() const { return warning_; }
    static constexpr const char* kWarningPaneName = "warning";
    const AthleteLibrary& Library() const { return library_.Library().Local(); }
    // The history window (made at its first opening; null before).
    HistoryWindow* History() const { return history_; }
    void ShowHistory();
    // How many series wait for the club's server (hidden when none).
    QLabel* OutboxPane() const { return outbox_; }
    static constexpr const char* kOutboxPaneName = "outbox";
    QToolBar* ToolBar() const { return toolBar_; }
    // The testing day: its menu, roster, leaderboard and athletes' screen.
    TestingDayPanels& TestingDays() { return *day_; }
    // The next series' jump type on the toolbar.
    JumpTypeChoice& TypeChoice() { return *jumpType_; }
    // Enables the commands from the controller's state and the document.
    void UpdateCommands();
    // The application look 210..218 (a style and palette), stored in the
    // profile value "ApplicationLook".
    void SetApplicationLook(Look look);
    Look ApplicationLook() const { return look_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    friend class StationMenus;  // makes the actions, menus and toolbar

    // The longest flight taken for a jump: the profile's, shorter while the
    // station arms by itself.
    void ApplyFlightLimit();
    void CreateStatusBar();
    void ReadSettings();
    void WriteSettings();
    // Ctrl+N: a new series (the unsaved jumps filed first, after a question).
    void Renew();
    // A profile's value; anything outside the looks is the first start's.
    void ApplyLook(int profileValue);
    void DrawToolBarIcons();
    // Keeps the whole window (statistics and status bar included) on the
    // screen's available area; the view lays out at what it gets.
    void FitToScreen();
    static QString Homed(const std::string& path);
    // The athlete library (the profile value "Library", BRUMO_LIBRARY or the
    // data folder's), every file written or loaded recorded in it; one that
    // cannot be opened is said in the status bar and the station goes on.
    void OpenLibrary();
    // The journal taken (a series it held that was never saved is offered
    // by the session).
    void TakeJournal();
    // The start-up question about an unsaved series; Yes is the default.
    bool AskRestore(const std::string& text);
    // The session's clock runs while it wants ticks.
    void WatchTicks();
    QString StateText() const;
    // A timed test's time left on the athletes' screen too.
    void ShowTimeLeft();
    QString TitleText() const;
    // The title, also as the legacy X11 window name clients without UTF-8
    // read.
    void SetTitle(const QString& title);

    PortSearch search_;
    bool journalTaken_ = false;
    ReplyEventSink sink_;
    StationSession session_;
    // The session's controller and document (read only), by their names.
    MeasurementController& controller_;
    const StationDocument& doc_;
    MainViewDisplay display_;
    ResultCommands results_;
    ReportCommands reports_;
    CBrumoTimerQvView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* pane122_ = nullptr;
    QLabel* warning_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* outbox_ = nullptr;
    // The file name of the series loaded last (shown in the title while the
    // series is that file's).
    QString titleFile_;
    // A file handed over while a modal dialog was open (opened after it).
    std::string pendingFile_;
    bool reconnectNews_ = false;
    bool firstStartNews_ = false;
    bool firstFrame_ = false;  // no saved geometry: the whole frame is sized
    QMargins fitted_;          // the window manager's frame at the last fit
    LibraryLink library_{this};
    HistoryWindow* history_ = nullptr;
    ArmingCountdown countdown_{session_, this};
    SettingsMenus menus_{session_, countdown_, this,
                         [this] {
                             ApplyFlightLimit();
                             UpdateCommands();
                         },
                         [this](const QString& text) { ShowNews(text); }};
    std::unique_ptr<TestingDayPanels> day_;
    std::unique_ptr<DropProfilePanel> drops_;
    JumpTypeChoice* jumpType_ = nullptr;
    QTimer* ticker_ = nullptr;
    bool wasLost_ = false;
    std::map<Command, QAction*> actions_;
    bool closing_ = false;
    Look look_ = Look::kFusion;
};

}  // namespace brumo
