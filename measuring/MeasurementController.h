// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a series of jumps: opens and configures the timing device, arms it for
// each jump, turns captured edges into take-off and landing instants, drops
// unweighting, keeps the statistics and decides when the series is complete.
// Runs on the owning thread only; replies arrive as messages 1057/1058
// through the ReplySink handed in, and are passed to OnMessage.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/JumpStatistics.h"
#include "core/LoadedSeries.h"
#include "core/SeriesFiling.h"
#include "core/SeriesRecorder.h"
#include "core/StationDocument.h"
#include "device/CPulsewrightLib.h"
#include "device/DeviceReply.h"
#include "device/QvEventThread.h"
#include "device/ReplySink.h"
#include "measuring/CommandId.h"
#include "measuring/ControllerHost.h"
#include "measuring/DeviceLink.h"
#include "measuring/SeriesKeeper.h"
#include "measuring/SeriesLife.h"

namespace brumo {

class PortCatalog;
struct PortEntry;

class MeasurementController {
public:
    // The longest flight taken for a jump unless the profile says otherwise.
    static constexpr uint32_t kDefaultFlightLimitUs = 10000000;
    // With rebound jumps a flight this long is the athlete stepping off.
    static constexpr uint32_t kReboundFlightLimitUs = 1500000;
    // Replies held while a box is open, at most.
    static constexpr size_t kHeldRepliesBound = 4096;

    // Works on `document`'s series and settings; `sink` receives the
    // listener's messages for the owning thread.
    MeasurementController(StationDocument& document, ControllerHost& host, ReplySink& sink);
    // Teardown: stops the listener and closes the link.
    ~MeasurementController();
    MeasurementController(const MeasurementController&) = delete;
    MeasurementController& operator=(const MeasurementController&) = delete;

    // Where COMn is looked up (the user's catalog when not set).
    void SetPortCatalog(const PortCatalog* catalog) { link_.SetPortCatalog(catalog); }

    // Where every change of the series is written down as it happens (none
    // when not set). A failure is shown once until recording works again.
    void SetRecorder(SeriesRecorder* recorder) { keeper_.SetRecorder(recorder); }
    // Where series are saved, and unsaved jumps filed before anything
    // replaces them (none: they are replaced as they are, and nothing saves).
    void SetFiling(SeriesFiling* filing) { keeper_.SetFiling(filing); }
    // A landing later than this after its take-off is no jump (microseconds).
    void SetFlightLimitUs(uint32_t limit) { flightLimitUs_ = limit; }

    // The one answer to "would unsaved jumps be lost?": the series holds a
    // jump that is in no result file.
    bool UnsavedJumps() const {
        return SavePhase::WouldLoseJumps(doc_.series.GetJumpCount(), doc_.phase.InFile());
    }

    // The view's first update: begins an empty series (or takes `restored`
    // back, to be finished on the terms it was begun with), then the
    // conditions command.
    void InitialUpdate(ResultSet* restored = nullptr, const SeriesTerms& terms = {});
    void OnConditions();
    // A series taken back after a crash is finished, not replaced, when the
    // conditions chosen keep its subject and size.
    bool KeepsSeries(const MeasurementSettings& chosen) const { return life_.Keeps(chosen); }
    // The one answer to "would the dialog's OK with `chosen` replace
    // unsaved jumps?", asked before the OK is taken.
    bool ConditionsReplaceJumps(const MeasurementSettings& chosen) const;
    void OnNext();
    void OnRedo();
    // Takes back the jump the last redo discarded, while no new jump has
    // landed since (and none is in the air).
    bool CanUndoRedo() const;
    void OnUndoRedo();
    // Reports from the listener: 1057 the reply batch, 1058 the link failure
    // (its text, e.g. "NG(1)", is shown first). Reports of a link closed
    // since are ignored.
    void OnMessage(const LinkMessage& report);
    // A reply report that arrives while the owner cannot act on it (a box
    // of the window is open): its replies are taken now, so the listener
    // reads on, and its captures are written down at once; ApplyHeld acts
    // on them in order.
    void Hold(const LinkMessage& report);
    bool HasHeld() const { return !held_.empty(); }
    void ApplyHeld();
    bool IsCommandEnabled(Command command) const { return CommandEnabled(state_, command); }
    // The enabling table of the three commands by state.
    static bool CommandEnabled(ControllerState state, Command command) {
        return brumo::CommandEnabled(state, command);
    }

    // Display arithmetic shared by every front end.
    // Empties the shown series and begins a new one for the current subject.
    // False when unsaved jumps could not be filed: the series stays.
    bool ResetSeries(bool clearPlots);
    // Widens (or with `reset` snaps) a document's automatic ranges to
    // `statistics` and raises graphJumpCount to the stored jumps; true when
    // anything changed.
    static bool AutoRanges(StationDocument& doc, const SeriesStatistics& statistics, bool reset) {
        return SeriesLife::AutoRanges(doc, statistics, reset);
    }

    // Makes `series` the shown series as the load command does; false (with
    // the code) when its statistics cannot be computed. `filed`: the series
    // is kept in a result file already.
    bool AdoptSeries(ResultSet series, bool filed, int32_t& error);
    // How power is estimated from now on: the statistics, the graph and
    // its automatic range follow at once (the series is unchanged).
    void SetPowerFormula(PowerFormula formula);
    using SaveOutcome = SeriesKeeper::SaveOutcome;
    // Saves the series to `path` through the filing; when it is written,
    // the journal records it filed and a new series begins. A failure is
    // shown; a series without a jump is never written (said, nothing else
    // happens).
    SaveOutcome SaveSeries(const std::string& path);
    // The series was written to a result file: recorded so, then a new one.
    void SeriesSaved();
    // The host wrote the series, as it was when `terms` were taken, to
    // `path` itself (off the owning thread): remembered through the
    // filing, recorded so, then a new one. False, and nothing happens,
    // when the series has changed since (`jumps`: its jump count then).
    bool SeriesWritten(const std::string& path, const SeriesTerms& terms, uint32_t jumps);
    // A series without a jump yet takes the document's jump type at once
    // (one under way keeps its own; the next series takes it).
    void RetypeEmptySeries();
    // The device armed and nothing in the air: it waits prepared again, so
    // no jump lands until the next arming (before the series is written
    // elsewhere).
    void Disarm();
    // The next athlete of a testing day: the subject fields of `next`
    // taken as the conditions dialog's OK takes them, and a new series
    // begun on the open link (no dialog; unsaved jumps filed first).
    // False when they could not be filed: the series stays.
    bool BeginSubject(const MeasurementSettings& next);
    // The terms the current series is recorded with.
    SeriesTerms Terms() const { return keeper_.Terms(); }

    // After a link failure: true until the device is back.
    bool LinkLost() const { return linkLost_; }
    // One look for the device that went away: its COM number, or a port with
    // the same name. When it is there, opens and configures it and the series
    // goes on as before the failure; true then. Shows nothing when it is not.
    bool Reconnect();

    // True while the current series was begun with refused subject values:
    // such a series could never be loaded again, so nothing is armed for it.
    bool SeriesRefused() const { return life_.Refused(); }

    ControllerState State() const { return state_; }
    bool LinkOpen() const { return link_.IsOpen(); }
    bool AwaitingTakeOff() const { return awaitingTakeOff_; }
    // The device refused to start the jump armed last (NG while armed, before
    // a take-off); cleared by the next arming.
    bool StartRefused() const { return startRefused_; }
    // The device timed out since the last arming.
    bool TimedOut() const { return timedOut_; }
    // The statistics of the stored jumps (recomputed when a jump completes,
    // or taken with a loaded series); the display draws from them.
    const SeriesStatistics& Statistics() const { return life_.Statistics(); }
    // The series holds the configured number of jumps; a timed rebound
    // test, once its time is up (the dialog's count does not bound it).
    bool SeriesComplete() const;
    // A timed rebound test: its time is judged on the device's instants
    // (the first take-off plus the test's seconds); a landing after it ends
    // the test and does not count.
    bool TimedTest() const;
    bool TimeUp() const { return timeUp_; }
    // The host's own end of a timed test whose athlete stopped (no capture
    // came after the time): a second after the time by the host's clock,
    // the test ends as a landing after it would end it. The controller
    // keeps no timer.
    void EndTimedTest();
    // The series holds a jump that can be saved (the save command is
    // enabled); one not yet complete is saved after a question.
    bool Saveable() const;

    // What the open link got when it asked for low latency.
    const LowLatency::Result& LinkLowLatency() const { return link_.LowLatencyResult(); }

private:
    void ProcessBatch(ReplyBatch& batch);
    void ProcessReply(const uint8_t* bytes, int32_t length, bool& completedInBatch);
    // A timed test's capture at `timeUs` after its time: the test ends
    // (true), the capture is not the test's.
    bool PastTheTime(uint32_t timeUs);
    // Opens the link with the settings and configures the device; false
    // (link closed) when the open failed or the device answered nothing;
    // `quiet` shows neither failure (the watch for a device that went away,
    // the dialog's Cancel).
    bool OpenAndConfigure(bool quiet);
    void OnLinkFailure(const std::string& code);
    // The series goes on as before the link failed.
    void ResumeAfterLoss();
    // A capture, in steps: a take-off or a landing taken (true: the reply
    // is shown in pane 122), or given up.
    void HandleCapture(const DeviceReply& reply, bool& completedInBatch);
    bool TakeOff(uint32_t timeUs, bool& completedInBatch);
    // A drop jump: armed, the landing from the box comes first and begins
    // the contact (true: taken); a take-off before it is not the jump's.
    bool DropLanding(uint32_t timeUs);
    // A drop jump's take-off whose contact from the box no drop jump has
    // (out of order on the device's clock, or too long): the landing from
    // the box given up and said; true then.
    bool RefuseDropContact(uint32_t takeOffUs);
    bool AwaitingDrop() const;
    // Rebound jumps: a take-off while one is in the air replaces it (the
    // device missed the landing between).
    bool ReplaceMissedLanding(uint32_t timeUs, bool completedInBatch);
    bool Landing(uint32_t timeUs, bool& completedInBatch);
    // A flight too short to be one (unweighting) or longer than anyone
    // flies: the take-off is given up; true then.
    bool GiveUpUnweighting(uint32_t flightUs);
    bool GiveUpLongFlight(uint32_t flightUs);
    // The landing stored: the device re-armed first for rebound jumps, the
    // journal, then the statistics and the picture.
    void StoreJump(uint32_t landingUs);
    bool RearmRebound();
    void HandleTimeout();
    void CompletionCheck(bool& completedInBatch);
    void Arm();
    bool BeginSeriesWithMessages();
    // What the capture rules remember of a series (the redone jump, the
    // rebound arming stopped, a timed test's end), forgotten with it.
    void ForgetCaptures();

    void CheckReboundClock();
    // The device stops measuring and waits for the next arming.
    void Prepare();

    // Tells the host, when a public entry ends, that the state, the link or
    // the series may have changed.
    class ChangeNotice {
    public:
        explicit ChangeNotice(MeasurementController& c) : c_(c) {}
        ~ChangeNotice() { c_.host_.StateChanged(); }
        ChangeNotice(const ChangeNotice&) = delete;
        ChangeNotice& operator=(const ChangeNotice&) = delete;

    private:
        MeasurementController& c_;
    };

    ControllerState state_ = ControllerState::kIdle;
    bool awaitingTakeOff_ = false;
    bool startRefused_ = false;
    bool timedOut_ = false;
    bool timeUp_ = false;    // a timed test is over (its time is up, or the device ended it)
    bool cutShort_ = false;  // ... by the device's time-out before its time
    uint32_t flightLimitUs_ = kDefaultFlightLimitUs;
    // The rebound re-arming stopped (the device's clock does not run between
    // measurements) until the operator arms.
    bool reboundStopped_ = false;
    std::deque<std::string> held_;
    // The jump the last redo discarded, until a new one lands.
    std::optional<std::pair<uint32_t, uint32_t>> redone_;
    std::optional<uint32_t> redoneDrop_;  // a drop jump's landing from the box with it
    bool linkLost_ = false;
    // Whether a result waited to be saved before the link failed.
    bool savedBeforeLoss_ = true;
    StationDocument& doc_;
    ControllerHost& host_;
    SeriesKeeper keeper_;
    SeriesLife life_;
    DeviceLink link_;
};

}  // namespace brumo
