// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a series of jumps: opens and configures the timing device, arms it for
// each jump, turns captured edges into take-off and landing instants, drops
// unweighting, keeps the statistics and decides when the series is complete.
// Runs on the owning thread only; replies arrive as messages 1057/1058
// through the ReplySink handed in, and are passed to OnMessage.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CommandId.h"
#include "core/ControllerHost.h"
#include "core/JumpStatistics.h"
#include "core/LoadedSeries.h"
#include "core/SeriesRecorder.h"
#include "core/StationDocument.h"
#include "device/CPulsewrightLib.h"
#include "device/DeviceReply.h"
#include "device/QvEventThread.h"
#include "device/ReplySink.h"

namespace brumo {

class PortCatalog;
struct PortEntry;

// The controller's states; the numbers are the ones the enabling table and
// the station's diagnostics use.
enum class ControllerState : int32_t { kIdle = 0, kStarted = 1, kCapturing = 2, kPrepared = 3 };

class MeasurementController {
public:
    // How long the configuration waits for each command's answer.
    static constexpr int kAnswerWaitMs = 300;


    // Works on `document`'s series and settings; `sink` receives the
    // listener's messages for the owning thread.
    MeasurementController(StationDocument& document, ControllerHost& host, ReplySink& sink);
    // Teardown: stops the listener and closes the link.
    ~MeasurementController();
    MeasurementController(const MeasurementController&) = delete;
    MeasurementController& operator=(const MeasurementController&) = delete;

    // Where COMn is looked up (the user's catalog when not set).
    void SetPortCatalog(const PortCatalog* catalog) { device_.SetPortCatalog(catalog); }

    // Where every change of the series is written down as it happens (none
    // when not set). A failure is shown once until recording works again.
    void SetRecorder(SeriesRecorder* recorder) { recorder_ = recorder; }

    // The view's first update: begins an empty series (or takes `restored`
    // back as a loaded file is taken), then the conditions command.
    void InitialUpdate(ResultSet* restored = nullptr);
    void OnConditions();
    void OnNext();
    void OnRedo();
    // Reports from the listener: 1057 the reply batch, 1058 the link failure
    // (its text, e.g. "NG(1)", is shown first). Reports of a link closed
    // since are ignored.
    void OnMessage(const LinkMessage& report);
    bool IsCommandEnabled(Command command) const { return CommandEnabled(state_, command); }
    // The enabling table of the three commands by state.
    static bool CommandEnabled(ControllerState state, Command command);

    // Display arithmetic shared by every front end.
    // Empties the shown series and begins a new one for the current subject.
    void ResetSeries(bool clearPlots);
    // Widens (or with `reset` snaps) the automatic ranges to the statistics
    // and raises graphJumpCount to the stored jumps; true when anything changed.
    bool UpdateAutoRanges(bool reset) { return AutoRanges(doc_, statistics_, reset); }
    // The same on any document and statistics.
    static bool AutoRanges(StationDocument& doc, const SeriesStatistics& statistics, bool reset);

    // Makes `series` the shown series as the load command does; false (with
    // the code) when its statistics cannot be computed. `filed`: the series
    // is kept in a result file already.
    bool AdoptSeries(ResultSet series, bool filed, int32_t& error);
    // The series was written to a result file: recorded so, then a new one.
    void SeriesSaved();

    // After a link failure: true until the device is back.
    bool LinkLost() const { return linkLost_; }
    // One look for the device that went away: its COM number, or a port with
    // the same name. When it is there, opens and configures it and the series
    // goes on as before the failure; true then. Shows nothing when it is not.
    bool Reconnect();

    // True while the current series was begun with refused subject values:
    // such a series could never be loaded again, so nothing is armed for it.
    bool SeriesRefused() const { return !seriesCodes_.empty(); }

    ControllerState State() const { return state_; }
    bool LinkOpen() const { return linkOpen_; }
    bool AwaitingTakeOff() const { return awaitingTakeOff_; }
    // The statistics of the stored jumps (recomputed when a jump completes,
    // or taken with a loaded series); the display draws from them.
    const SeriesStatistics& Statistics() const { return statistics_; }
    // The series holds the configured number of jumps.
    bool SeriesComplete() const;
    // A result waits to be saved (the save command is enabled).
    bool Saveable() const;

    CPulsewrightLib& Device() { return device_; }

private:
    void ProcessBatch(ReplyBatch& batch);
    // Takes the answer to the configuration command just sent; false when
    // none came in time or the link failed.
    bool AwaitAnswer();
    // Opens the link with the settings and configures the device; false
    // (link closed) when the open failed or the device answered nothing;
    // `quiet` shows neither failure (the watch for a device that went away).
    bool OpenAndConfigure(bool quiet);
    // The ports the link's catalog lists now.
    std::vector<PortEntry> PresentPorts() const;
    void Journal();
    void JournalFiled();
    void ShowJournalFailure(bool ok);
    void OnLinkFailure();
    void HandleCapture(const DeviceReply& reply, bool& completedInBatch);
    void HandleTimeout();
    void CompletionCheck(bool& completedInBatch);
    void Arm();
    void CloseLink();
    // Sends a command; a failure's text is shown and the caller goes on.
    void Send(const char* text);
    void ShowCode(int code);
    void Pause(int ms);
    void BeginSeriesWithMessages();

    void ShowSeriesCodes();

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
    bool linkOpen_ = false;
    bool awaitingTakeOff_ = false;
    SeriesStatistics statistics_;
    SeriesRecorder* recorder_ = nullptr;
    bool journalFailing_ = false;
    bool linkLost_ = false;
    bool savedBeforeLoss_ = true;
    std::string portName_;  // the friendly name of the port opened last
    std::vector<int32_t> seriesCodes_;  // what the current BeginSeries refused
    StationDocument& doc_;
    ControllerHost& host_;
    ReplySink& sink_;
    CPulsewrightLib device_;
    QvEventThread listener_;
};

}  // namespace brumo
