// SPDX-License-Identifier: GPL-3.0-or-later
// One station, the same for every front end: the window and the command line
// host it, forward the operator's commands to it and show what its change
// notice says. It owns the station document (front ends read it through
// Document()), the controller, whose host it is, the journal, the filer, the
// automatic arming and the result folders; it takes the listener's reports
// (holding them while a box is open), keeps the timed test's end and the
// watch for a device that went away on the host's ticks, and stores the
// settings at the dialog's OK. The library comes in through SeriesIndex,
// which a Qt host supplies, so the session itself is headless. Owning
// thread only.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/JumpType.h"
#include "core/PowerFormula.h"
#include "core/StationDocument.h"
#include "files/SeriesJournal.h"
#include "measuring/AutoArming.h"
#include "measuring/ControllerHost.h"
#include "measuring/MeasurementController.h"
#include "session/CBrumoTimerQvDoc.h"
#include "session/ResultFolders.h"
#include "session/SeriesFiler.h"
#include "session/SessionObserver.h"
#include "session/StationFrontEnd.h"
#include "session/TestingDay.h"

namespace brumo {

class PortCatalog;
class SeriesIndex;

class StationSession : private ControllerHost {
public:
    // What a front end does with a journal it can read but not write.
    enum class ReadOnlyJournal {
        kRecordAndSayLater,  // the window: recorded anyway, its first record says why it fails;
                             // held by another station, it measures on unjournaled
        kSayNowAndSkip,      // the terminal: said at once, the run goes on without it;
                             // held by another station, it does not measure
    };
    enum class JournalTaken { kTaken, kHeldElsewhere };
    // How often a device that went away is looked for.
    static constexpr int kDeviceWatchMs = 1000;
    // How often the host ticks the session while it wants ticks.
    static constexpr int kTickMs = 100;
    // The report that a result file written off the owning thread has
    // ended (beside the listener's 1057 and 1058 on the same sink).
    static constexpr uint32_t kWrittenMessage = 1059;

    // `frontEnd` answers for the operator, `sink` carries the listener's
    // reports to the owning thread, `folderLookup` finds the data folder.
    StationSession(StationFrontEnd& frontEnd, ReplySink& sink,
                   std::function<std::string()> folderLookup = &brumo::DataFolder::Path,
                   const PortCatalog* catalog = nullptr);
    ~StationSession() override;
    StationSession(const StationSession&) = delete;
    StationSession& operator=(const StationSession&) = delete;

    // Reads the settings file (or makes defaults); false when it cannot be
    // read (said). Before anything else.
    bool LoadSettings();

    const StationDocument& Document() const { return doc_; }
    const MeasurementSettings& Settings() const { return doc_.settings; }
    const ResultSet& Series() const { return doc_.series; }
    // The commands of a series (arm, redo, load, save, the conditions).
    MeasurementController& Controller() { return controller_; }
    const MeasurementController& Controller() const { return controller_; }

    // Observers of the change notice (not owned; forgotten before they go).
    void Observe(SessionObserver& observer);
    void Forget(SessionObserver& observer);
    // Where the controller draws (the main view's display; none draws
    // nothing). Not owned.
    void SetDisplay(DisplayHost* display) { display_ = display; }

    // The device's reply text (status pane 122) and the standing warning
    // (jumps not yet safe on the disk); empty for none.
    const std::string& StatusText() const { return statusText_; }
    const std::string& Warning() const { return warning_; }

    // A report of the listener, on the owning thread. While a box is open
    // it waits (its replies are taken and its captures written down at
    // once) and is acted on in order once the last box closes.
    void OnReport(const LinkMessage& report);
    // Held while one of the front end's own boxes is open (the session's
    // own are counted already).
    class BoxOpen {
    public:
        explicit BoxOpen(StationSession& session);
        ~BoxOpen();
        BoxOpen(const BoxOpen&) = delete;
        BoxOpen& operator=(const BoxOpen&) = delete;

    private:
        StationSession& session_;
    };

    // The host's clock: every kTickMs while WantsTicks(). Ends a timed test
    // a second after its time when nothing ended it, and looks for a device
    // that went away once every kDeviceWatchMs (not while a box is open).
    void Tick();
    bool WantsTicks() const { return controller_.LinkLost() || TimedTestRunning(); }
    // A timed test under way (from the first take-off seen): its time left.
    bool TimedTestRunning() const { return timedSince_.has_value(); }
    double TimeLeftSeconds() const;

    // The operator's commands, as every front end gives them.
    // Enter/F12: the next jump armed (automatic arming goes on from here).
    void ArmNext();
    void Redo();
    void Conditions() { controller_.OnConditions(); }
    // The conditions dialog's OK with `chosen`: asks before unsaved jumps
    // would be replaced; false keeps the dialog open.
    bool ConfirmConditions(const MeasurementSettings& chosen);
    // When the station arms by itself.
    AutoArming& Arming() { return arming_; }
    bool ArmingDue() { return arming_.Due(controller_, doc_); }
    bool ArmBySelf() { return arming_.Arm(controller_, doc_); }

    // The settings file.
    bool MadeDefaults() const { return doc_.MadeDefaults(); }
    std::string SettingsPath() const { return doc_.SettingsPath(); }
    const std::string& DataFolder() const { return doc_.DataFolder(); }
    void StoreSettings() { doc_.StoreSettings(); }
    // Whether the settings were written when the dialog's OK took them
    // last (a failure is said once as news until a store works again).
    bool SettingsStored() const { return settingsStored_; }
    // A testing day's subjects and series size stay out of the settings file.
    void KeepSettingsSubject(bool keep) { doc_.KeepSettingsSubject(keep); }
    // Ctrl+N: the settings stored and read again (a new series follows
    // with the host's initial update); false when they cannot be read.
    bool Renew();
    // Before the station closes: asks when unsaved jumps would be lost,
    // then stores the settings; false keeps everything as it is.
    bool MayClose() { return doc_.SaveModified(controller_.UnsavedJumps()); }

    // Where result files go (the front end keeps the folder in the profile).
    ResultFolders& Folders() { return folders_; }
    const ResultFolders& Folders() const { return folders_; }
    // A result file the operator chose: its folder kept (kFolder).
    void ChoseFile(const std::string& path);

    // The user's choices kept beyond the settings file (the profile, the
    // command line).
    void SetRebound(bool on) { SetJumpType(on ? JumpType::kRj : JumpType::kCmj); }
    // The jump type of new series (a rebound type measures rebound jumps),
    // with a drop jump's box height or a timed test's seconds.
    void SetJumpType(JumpType type, uint32_t dropCm = 0, uint32_t testSeconds = 0);
    // The testing session the next series are measured in ("" none).
    void SetTestingSession(const std::string& id) { doc_.testingSession = id; }
    void SetPowerFormula(PowerFormula formula) { controller_.SetPowerFormula(formula); }
    // The whole name the settings file cannot hold, taken while it is still
    // the name the file has.
    void TakeWholeName(const std::string& whole);
    // The longest flight taken for a jump; arming by itself or with rebound
    // jumps, a flight longer than `steppedOffSeconds` is the athlete
    // stepping off. Out-of-range values leave the limit as it is.
    void SetFlightLimits(double maxSeconds, double steppedOffSeconds);

    // The data folder's journal, taken for this session and handed to the
    // controller; `said` is what the front end shows (empty for nothing).
    // Another station holding it ends nothing here: the front end decides.
    JournalTaken TakeJournal(ReadOnlyJournal readOnly, std::string& said);
    const SeriesJournal& Journal() const { return journal_; }
    // Waits until what was recorded is on the disk; false without a
    // journal or when it is not.
    bool WaitJournalDurable() { return journal_.IsOpen() && journal_.WaitDurable(); }
    // The journal holds a series that was never saved. One whose save
    // finished but for the journal's mark (a kill at that moment) is not
    // offered again: its result file is there and the library has it.
    bool FoundUnsaved() const {
        return journal_.Found().NeedsRecovery() && !filer_.Saved(journal_.Found().series);
    }
    // That series back on the screen to be finished (a damaged journal's
    // bytes kept first), then the initial update.
    void RestoreFound();
    // The start's offer of that series: `ask` (the operator's Yes takes it
    // back) or, on No, the series filed into "recovered" and a new one
    // begun; when it cannot be filed it is taken back all the same, said.
    void OfferFound(const std::function<bool(const std::string& question)>& ask);
    // That series filed into "recovered"; `said` says where or why not.
    bool FileFound(std::string& said) { return filer_.KeepFound(journal_, said); }

    // Where saved and loaded series are remembered (the athlete library).
    void SetIndex(SeriesIndex* index) { filer_.SetIndex(index); }
    // A result file the front end loaded as the shown series.
    void Loaded(const std::string& path) { filer_.Loaded(doc_.series, path); }
    // A change of the front end's own that every observer hears (the
    // library recorded something, a testing day moved).
    void Changed(SessionChanges what) { Notify(what); }
    // News for the status line; a failure the operator must read (a box).
    void SayNews(const std::string& text) { News(text); }
    void SayFailure(const std::string& text) { ShowMessage(text, true); }

    // The testing day run on this station.
    TestingDay& Day() { return day_; }
    const TestingDay& Day() const { return day_; }
    // Writes `series` as `name` in `folder` off the owning thread (see
    // SeriesFiler::WriteAway); `done` runs on the owning thread once it is
    // written or failed. False while a write is under way.
    bool WriteAway(ResultSet series, std::string folder, std::string name, bool replace,
                   std::function<void(const WrittenFile&)> done);

private:
    // What the change notice compares.
    struct Seen {
        size_t instants = 0;
        uint32_t lastInstant = 0;
        uint32_t subject = 0, trial = 0;
        StartTime start;
        bool linkOpen = false, linkLost = false;
    };
    Seen Look() const;
    void Notify(SessionChanges what);
    void News(const std::string& text);
    void DrainReports();
    void WatchTimedTest();
    void WatchForDevice();

    // ControllerHost: the session answers the controller, and the front
    // end answers the session.
    void ShowMessage(const std::string& text, bool error = false) override;
    bool AskYesNo(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void Repaint() override;
    bool RunConditionsDialog(MeasurementSettings& copy) override;
    void ClearDisplay(bool clearPlots) override;
    void RebuildDisplay(bool erase) override;
    void PlotJump(uint32_t n) override;
    void StateChanged() override;
    void ShowWarning(const std::string& text) override;
    void ShowNotice(const std::string& text) override { News(text); }
    void DeviceLeft(int port, const std::string& code) override;
    void SettingsAccepted() override;

    using Clock = std::chrono::steady_clock;

    StationFrontEnd& front_;
    ReplySink& sink_;
    CBrumoTimerQvDoc doc_;
    SeriesJournal journal_;
    SeriesFiler filer_;
    MeasurementController controller_;
    AutoArming arming_;
    ResultFolders folders_;
    DisplayHost* display_ = nullptr;
    std::vector<SessionObserver*> observers_;
    Seen seen_;
    std::string statusText_;
    std::string warning_;
    int boxes_ = 0;
    std::deque<LinkMessage> waiting_;
    bool settingsStored_ = true;
    bool settingsFailureSaid_ = false;
    std::optional<Clock::time_point> timedSince_;
    std::optional<Clock::time_point> lastLook_;  // the device watch's last look
    std::function<void(const WrittenFile&)> writtenDone_;
    TestingDay day_{*this};
};

}  // namespace brumo
