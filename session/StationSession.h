// SPDX-License-Identifier: GPL-3.0-or-later
// One station's session, the same for every front end: the window and
// `brumotimer-cli measure` host it and ask it. It is the only writer of the
// station document (a front end reads it through Document() and changes it
// through the operations below or the controller's commands), and it holds
// what a session keeps besides: the controller, the journal, the filer and
// the automatic arming. The library comes in through SeriesIndex, which a
// Qt host supplies, so the session itself is headless. Owning thread only.
#pragma once

#include <string>

#include "core/JumpType.h"
#include "core/PowerFormula.h"
#include "core/StationDocument.h"
#include "files/SeriesJournal.h"
#include "measuring/AutoArming.h"
#include "measuring/ControllerHost.h"
#include "measuring/MeasurementController.h"
#include "session/CBrumoTimerQvDoc.h"
#include "session/SeriesFiler.h"

namespace brumo {

class PortCatalog;
class SeriesIndex;

class StationSession {
public:
    // What a front end does with a journal it can read but not write.
    enum class ReadOnlyJournal {
        kRecordAndSayLater,  // the window: recorded anyway, its first record says why it fails;
                             // held by another station, it measures on unjournaled
        kSayNowAndSkip,      // the terminal: said at once, the run goes on without it;
                             // held by another station, it does not measure
    };
    enum class JournalTaken { kTaken, kHeldElsewhere };

    // `document` has loaded its settings; `host` answers for the front end,
    // `sink` carries the listener's reports to the owning thread.
    StationSession(CBrumoTimerQvDoc& document, ControllerHost& host, ReplySink& sink,
                   const PortCatalog* catalog = nullptr);
    StationSession(const StationSession&) = delete;
    StationSession& operator=(const StationSession&) = delete;

    const StationDocument& Document() const { return doc_; }
    const MeasurementSettings& Settings() const { return doc_.settings; }
    const ResultSet& Series() const { return doc_.series; }
    // The commands of a series (arm, redo, load, save, the conditions).
    MeasurementController& Controller() { return controller_; }
    const MeasurementController& Controller() const { return controller_; }
    // When the window arms by itself (the terminal arms in its own loop).
    AutoArming& Arming() { return arming_; }
    bool ArmingDue() { return arming_.Due(controller_, doc_); }
    bool ArmBySelf() { return arming_.Arm(controller_, doc_); }

    // The settings file.
    bool MadeDefaults() const { return doc_.MadeDefaults(); }
    std::string SettingsPath() const { return doc_.SettingsPath(); }
    const std::string& DataFolder() const { return doc_.dataFolder; }
    void StoreSettings() { doc_.StoreSettings(); }
    bool StoreSettingsQuietly(std::string& failure) { return doc_.StoreSettingsQuietly(failure); }
    // A testing day's subjects and series size stay out of the settings file.
    void KeepSettingsSubject(bool keep) { doc_.KeepSettingsSubject(keep); }
    // Ctrl+N: the settings stored and read again (a new series follows
    // with the host's initial update); false when they cannot be read.
    bool Renew();
    // Before the station closes: asks when unsaved jumps would be lost,
    // then stores the settings; false keeps everything as it is.
    bool MayClose() { return doc_.SaveModified(controller_.UnsavedJumps()); }

    // The user's choices kept beyond the settings file (the profile, the
    // command line).
    void SetRebound(bool on) { SetJumpType(on ? JumpType::kRj : JumpType::kCmj); }
    // The jump type of new series (a rebound type measures rebound jumps),
    // with a drop jump's box height or a timed test's seconds.
    void SetJumpType(JumpType type, uint32_t dropCm = 0, uint32_t testSeconds = 0) {
        doc_.jumpType = type;
        doc_.rebound = JumpTypes::Rebound(type);
        doc_.dropCm = dropCm;
        doc_.testSeconds = testSeconds;
    }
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
    // That series filed into "recovered"; `said` says where or why not.
    bool FileFound(std::string& said) { return filer_.KeepFound(journal_, said); }

    // Where saved and loaded series are remembered (the athlete library).
    void SetIndex(SeriesIndex* index) { filer_.SetIndex(index); }
    // A result file the front end loaded as the shown series.
    void Loaded(const std::string& path) { filer_.Loaded(doc_.series, path); }

private:
    CBrumoTimerQvDoc& doc_;
    ControllerHost& host_;
    SeriesJournal journal_;
    SeriesFiler filer_;
    MeasurementController controller_;
    AutoArming arming_;
};

}  // namespace brumo
