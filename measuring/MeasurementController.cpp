// SPDX-License-Identifier: GPL-3.0-or-later
#include "measuring/MeasurementController.h"

#include <cstring>

#include "core/BoscoPower.h"
#include "core/JumpTestTerms.h"
#include "core/ReboundJumps.h"
#include "core/ResultErrorText.h"
#include "device/CommErrorText.h"
#include "platform/NumberText.h"
#include "platform/TextCatalog.h"

namespace brumo {

MeasurementController::MeasurementController(StationDocument& document, ControllerHost& host,
                                             ReplySink& sink)
    : doc_(document),
      host_(host),
      keeper_(document, host),
      life_(document, host, keeper_),
      link_(host, sink) {}

MeasurementController::~MeasurementController() = default;

bool MeasurementController::SeriesComplete() const {
    // A timed test the device ended before its time is over but not
    // complete: its power would be computed over a time it did not run.
    if (TimedTest()) return timeUp_ && !cutShort_;
    return doc_.series.GetJumpCount() >= doc_.settings.jumpsPerSet;
}

bool MeasurementController::TimedTest() const {
    return doc_.series.type == JumpType::kRjTime && doc_.series.testSeconds > 0;
}

bool MeasurementController::PastTheTime(uint32_t timeUs) {
    const ResultSet& series = doc_.series;
    if (!TimedTest() || series.instants.empty()) return false;
    // On the device's free-running clock, as every interval.
    const uint32_t since = timeUs - series.instants.front();
    if (since <= series.testSeconds * 1000000ull) return false;
    EndTimedTest();
    return true;
}

void MeasurementController::EndTimedTest() {
    if (!TimedTest() || timeUp_) return;
    const ChangeNotice notice(*this);
    timeUp_ = true;
    // A take-off still in the air lands after the time: not the test's.
    if (doc_.series.instants.size() % 2 == 1) doc_.series.RemoveLastInstant();
    doc_.phase.Finish();
    keeper_.Journal();
    if (link_.IsOpen()) Prepare();
    // The test's result is said with its end: the news covers the state pane.
    std::string said = TextCatalog::Arg(Tr("Messages", "%1 秒が経ちました。計測を終えます。"),
                                        std::to_string(doc_.series.testSeconds));
    if (const BoscoSummary bosco = BoscoPower::Summary(doc_.series); bosco.wattsPerKg) {
        said += " " + BoscoPower::Said(bosco);
    }
    host_.ShowNotice(said);
    host_.RebuildDisplay(false);
    host_.Repaint();
}

bool MeasurementController::Saveable() const {
    // Any stored jump can be saved (a series the athlete could not finish
    // too), never one with nothing in it nor while a jump is in the air.
    return doc_.series.GetJumpCount() >= 1 && state_ != ControllerState::kCapturing;
}

bool MeasurementController::BeginSeriesWithMessages() {
    if (!keeper_.ArchiveUnsaved(UnsavedJumps())) return false;
    ForgetCaptures();
    life_.Begin();
    return true;
}

void MeasurementController::ForgetCaptures() {
    redone_.reset();
    reboundStopped_ = false;
    timeUp_ = false;
    cutShort_ = false;
}

bool MeasurementController::AdoptSeries(ResultSet series, bool filed, int32_t& error) {
    const ChangeNotice notice(*this);
    // Computed before the jumps shown now are filed away: a series whose
    // statistics cannot be computed replaces nothing.
    SeriesStatistics statistics;
    if (!SeriesStatistics::Compute(series, doc_.powerFormula, statistics, error)) return false;
    if (!keeper_.ArchiveUnsaved(UnsavedJumps())) {
        error = 0;
        return false;
    }
    redone_.reset();
    life_.Take(std::move(series), statistics, filed);
    host_.RebuildDisplay(true);
    return true;
}

MeasurementController::SaveOutcome MeasurementController::SaveSeries(const std::string& path) {
    const SaveOutcome saved = keeper_.SaveAs(path);
    if (saved == SaveOutcome::kSaved) SeriesSaved();
    return saved;
}

void MeasurementController::SeriesSaved() {
    const ChangeNotice notice(*this);
    keeper_.JournalFiled();
    doc_.phase.Filed();
    doc_.phase.Reopen();
    savedBeforeLoss_ = true;
    life_.NextTrial();
    ResetSeries(true);
    host_.RebuildDisplay(true);
}

bool MeasurementController::SeriesWritten(const std::string& path, const SeriesTerms& terms,
                                          uint32_t jumps) {
    if (doc_.series.GetJumpCount() != jumps || !UnsavedJumps()) return false;
    keeper_.Written(path, terms);
    SeriesSaved();
    return true;
}

void MeasurementController::RetypeEmptySeries() {
    ResultSet& series = doc_.series;
    if (!series.instants.empty() || !series.drops.empty()) return;
    const ChangeNotice notice(*this);
    life_.TypeFromDocument();
    series.breaks.clear();
    keeper_.Journal();
    host_.RebuildDisplay(true);
}

void MeasurementController::Disarm() {
    const ChangeNotice notice(*this);
    if (link_.IsOpen() && state_ == ControllerState::kStarted) Prepare();
}

bool MeasurementController::BeginSubject(const MeasurementSettings& next) {
    const ChangeNotice notice(*this);
    if (!keeper_.ArchiveUnsaved(UnsavedJumps())) return false;
    Disarm();
    MeasurementSettings& s = doc_.settings;
    s.TakeDialogFields(next);
    host_.SettingsAccepted();
    ResetSeries(false);
    s.ResetGraphAxes();
    host_.RebuildDisplay(true);
    return true;
}

bool MeasurementController::ResetSeries(bool clearPlots) {
    if (!keeper_.ArchiveUnsaved(UnsavedJumps())) return false;
    ForgetCaptures();
    life_.Reset(clearPlots);
    return true;
}

void MeasurementController::InitialUpdate(ResultSet* restored, const SeriesTerms& terms) {
    const ChangeNotice notice(*this);
    int32_t error = 0;
    if (restored != nullptr && AdoptSeries(std::move(*restored), false, error)) {
        life_.Restore(terms);
        host_.RebuildDisplay(true);
    } else {
        if (restored != nullptr) host_.ShowMessage(ResultErrorText(error), true);
        BeginSeriesWithMessages();
        // Laid out again with the series' jump count before the dialog opens
        // in front of it.
        host_.RebuildDisplay(true);
    }
    OnConditions();
}

bool MeasurementController::ConditionsReplaceJumps(const MeasurementSettings& chosen) const {
    return UnsavedJumps() && !KeepsSeries(chosen);
}

void MeasurementController::OnConditions() {
    const ChangeNotice notice(*this);
    if (link_.IsOpen()) link_.Close();
    MeasurementSettings& s = doc_.settings;
    MeasurementSettings copy = s;
    const bool wasLost = linkLost_;
    const bool accepted = host_.RunConditionsDialog(copy);
    if (accepted) {
        // A series taken back after a crash is finished when the dialog
        // keeps its subject and size; anything else begins a new series.
        if (KeepsSeries(copy)) {
            s.TakeDialogFields(copy);
            keeper_.Journal();
            host_.SettingsAccepted();
        } else if (keeper_.ArchiveUnsaved(UnsavedJumps())) {
            s.TakeDialogFields(copy);
            host_.SettingsAccepted();
            ResetSeries(false);
        }
    }
    s.ResetGraphAxes();
    bool autoGraph = false;
    for (int k = 0; k < s.GraphSlotCount(); ++k) autoGraph |= s.graphRangeType[k] == 1;
    if (doc_.series.GetJumpCount() >= 1 && autoGraph) life_.UpdateAutoRanges(true);
    host_.RebuildDisplay(false);

    // After Cancel the operator did not ask for the device: a port that does
    // not open or a device that does not answer is said by the state pane
    // ("no device connected"), not by a box.
    if (!OpenAndConfigure(!accepted)) return;
    // Cancel after a link failure reopens the link on the same series.
    if (wasLost && !accepted) ResumeAfterLoss();
    host_.Repaint();
}

bool MeasurementController::OpenAndConfigure(bool quiet) {
    const MeasurementSettings& s = doc_.settings;
    if (!link_.Open(s, quiet)) return false;
    linkLost_ = false;
    state_ = ControllerState::kPrepared;
    const DeviceLink::Configured configured = link_.Configure(
        s, quiet, [this](ReplyBatch& batch) { ProcessBatch(batch); },
        [this](const std::string& code) { OnLinkFailure(code); });
    if (configured == DeviceLink::Configured::kSilent) state_ = ControllerState::kIdle;
    if (configured != DeviceLink::Configured::kYes) return false;
    awaitingTakeOff_ = true;
    return true;
}

bool MeasurementController::Reconnect() {
    const ChangeNotice notice(*this);
    if (!linkLost_ || link_.IsOpen()) return false;
    MeasurementSettings& s = doc_.settings;
    const int number = link_.Find(s.portNumber);
    if (number == 0) return false;
    const uint8_t previous = s.portNumber;
    s.portNumber = static_cast<uint8_t>(number);
    if (!OpenAndConfigure(true)) {
        s.portNumber = previous;
        linkLost_ = true;
        return false;
    }
    ResumeAfterLoss();
    host_.Repaint();
    return true;
}

void MeasurementController::Prepare() {
    state_ = ControllerState::kPrepared;
    link_.Send("PREP");
    awaitingTakeOff_ = true;
}

void MeasurementController::Arm() {
    startRefused_ = false;
    timedOut_ = false;
    Prepare();
    link_.Pause(1);
    state_ = ControllerState::kStarted;
    link_.Send("STAR");
    host_.Repaint();
}

void MeasurementController::OnNext() {
    const ChangeNotice notice(*this);
    if (SeriesRefused()) {
        // The conditions command is the way to correct the values.
        life_.ShowRefusals();
        return;
    }
    if (!doc_.phase.ResultSaved()) {
        // A finished series begins anew; only jumps that are in no file are
        // asked about (a loaded file is on the disk already).
        if (UnsavedJumps() &&
            !host_.AskYesNo(Tr(
                "Messages", "計測結果が保存されていません。データを上書きしてよろしいですか？"))) {
            return;
        }
        if (!ResetSeries(true)) return;
        doc_.phase.Reopen();
    }
    auto& instants = doc_.series.instants;
    if (instants.size() % 2 == 1) {
        instants.pop_back();
        doc_.phase.Changed();
    }
    if (instants.empty()) doc_.series.StampStartTime();
    doc_.series.Break();
    reboundStopped_ = false;
    keeper_.Journal();
    Arm();
}

void MeasurementController::OnRedo() {
    const ChangeNotice notice(*this);
    if (SeriesRefused()) {
        life_.ShowRefusals();
        return;
    }
    auto& instants = doc_.series.instants;
    if (!instants.empty()) doc_.phase.Changed();
    if (instants.size() % 2 == 1) {
        instants.pop_back();
    } else if (instants.size() >= 2) {
        redone_ = {instants[instants.size() - 2], instants.back()};
        std::vector<uint32_t>& drops = doc_.series.drops;
        redoneDrop_.reset();
        if (drops.size() >= doc_.series.GetJumpCount())
            redoneDrop_ = drops[doc_.series.GetJumpCount() - 1];
        instants.resize(instants.size() - 2);
        // What the screen shows describes the stored jumps: the statistics
        // and automatic ranges without the discarded one, the graphs drawn
        // again; a series that is no longer finished waits for no save.
        life_.Recompute();
        if (!SeriesComplete()) doc_.phase.Reopen();
        host_.RebuildDisplay(false);
    }
    // The discarded attempt's landing from the box goes with it.
    doc_.series.KeepDropsOfJumps();
    doc_.series.Break();
    keeper_.Journal();
    Arm();
}

bool MeasurementController::CanUndoRedo() const {
    // A drop jump's athlete back on the mat for the next attempt is one
    // landed since, too.
    return redone_.has_value() && doc_.series.instants.size() % 2 == 0 &&
           state_ != ControllerState::kCapturing &&
           doc_.series.drops.size() <= doc_.series.GetJumpCount();
}

void MeasurementController::OnUndoRedo() {
    const ChangeNotice notice(*this);
    if (!CanUndoRedo()) return;
    if (redoneDrop_ && doc_.series.drops.size() == doc_.series.GetJumpCount()) {
        doc_.series.drops.push_back(*redoneDrop_);
    }
    doc_.series.AppendInstant(redone_->first);
    doc_.series.AppendInstant(redone_->second);
    redone_.reset();
    redoneDrop_.reset();
    doc_.phase.Changed();
    life_.Recompute();
    keeper_.Journal();
    if (SeriesComplete()) {
        // Finished again: the device stops measuring, so no jump beyond the
        // series is stored, and the result waits to be saved.
        doc_.phase.Finish();
        if (link_.IsOpen()) {
            Prepare();
        }
    }
    host_.RebuildDisplay(false);
    host_.Repaint();
}

void MeasurementController::SetPowerFormula(PowerFormula formula) {
    if (doc_.powerFormula == formula) return;
    doc_.powerFormula = formula;
    life_.Recompute();
    host_.RebuildDisplay(false);
    host_.Repaint();
}

void MeasurementController::Hold(const LinkMessage& report) {
    if (report.message != kReplyMessage) return;
    std::optional<ReplyBatch> batch = link_.TakeBatch(report);
    if (!batch) return;
    for (const ReplyNode* node = batch->First(); node != nullptr; node = batch->Next()) {
        if (held_.size() >= kHeldRepliesBound) {
            host_.SetStatusText("Reply held queue full");
            break;
        }
        held_.emplace_back(reinterpret_cast<const char*>(node->data.data()),
                           static_cast<size_t>(node->length));
        // A capture is written down as it arrives, before it is applied.
        DeviceReply r;
        int32_t noise = 0;
        const int code = link_.Parse(reinterpret_cast<const uint8_t*>(held_.back().data()),
                                     node->length, r, noise);
        if (code == 0 && r.kind == kReplyPutd) keeper_.RecordCapture(r.user, r.timeUs);
    }
}

void MeasurementController::ApplyHeld() {
    const ChangeNotice notice(*this);
    bool completedInBatch = false;
    const bool wasHeld = keeper_.Hold(true);
    while (!held_.empty()) {
        const std::string reply = std::move(held_.front());
        held_.pop_front();
        ProcessReply(reinterpret_cast<const uint8_t*>(reply.data()),
                     static_cast<int32_t>(reply.size()), completedInBatch);
    }
    keeper_.Hold(wasHeld);
    keeper_.CapturesApplied();
}

void MeasurementController::OnMessage(const LinkMessage& report) {
    const ChangeNotice notice(*this);
    if (report.message == kReplyMessage) {
        // A report of a link closed since is ignored: its replies are gone.
        if (std::optional<ReplyBatch> batch = link_.TakeBatch(report)) {
            if (batch->Count() == 0) {
                host_.SetStatusText("LinkedListReply_First() error");
                return;
            }
            ProcessBatch(*batch);
        }
    } else if (report.message == kFailureMessage && link_.IsCurrent(report)) {
        OnLinkFailure(report.text);
    }
}

void MeasurementController::OnLinkFailure(const std::string& code) {
    link_.Close();
    state_ = ControllerState::kIdle;
    {
        // The jumps measured so far stay and can be saved, as after a device
        // time-out; a take-off still in the air is gone with the device.
        ResultSet& series = doc_.series;
        if (series.instants.size() % 2 == 1) series.RemoveLastInstant();
        keeper_.Journal();
        if (!linkLost_) savedBeforeLoss_ = doc_.phase.ResultSaved();
        if (series.GetJumpCount() >= 1) doc_.phase.Finish();
        linkLost_ = true;
    }
    host_.DeviceLeft(doc_.settings.portNumber, code);
}

void MeasurementController::ResumeAfterLoss() {
    // A series that was not finished before the failure is not finished now.
    if (savedBeforeLoss_) {
        doc_.phase.Reopen();
    } else {
        doc_.phase.Finish();
    }
}

void MeasurementController::CompletionCheck(bool& completedInBatch) {
    completedInBatch = false;
    if (SeriesComplete()) {
        doc_.phase.Finish();
        completedInBatch = true;
    }
}

void MeasurementController::CheckReboundClock() {
    // A device whose clock stops between measurements gives every contact
    // time as the whole pause: if the first two of a series both exceed the
    // limit, the station stops arming by itself and says why.
    const ResultSet& series = doc_.series;
    if (reboundStopped_ || series.GetJumpCount() != 3 || series.instants.size() != 6) return;
    const bool longs = ReboundJumps::ContactSeconds(series.instants[1], series.instants[2]) >
                           ReboundJumps::kDefaultContactLimitSeconds &&
                       ReboundJumps::ContactSeconds(series.instants[3], series.instants[4]) >
                           ReboundJumps::kDefaultContactLimitSeconds;
    if (!longs || series.breaks.size() > 1) return;
    reboundStopped_ = true;
    // Armed already at this landing: the device stops measuring.
    Prepare();
    host_.ShowMessage(Tr("Messages",
                         "接地時間が 2 回続けて上限を超えました。装置の時計が計測の間に止まっている"
                         "ようです。連続跳躍の自動開始を止めます。"));
}

void MeasurementController::HandleTimeout() {
    timedOut_ = true;
    if (TimedTest() && !timeUp_) {
        // The device ended the test before its time: over, and incomplete.
        timeUp_ = true;
        cutShort_ = true;
    }
    doc_.series.Break();
    host_.ShowMessage(Tr("Messages", "タイムアウトが発生しました。"));
    Prepare();
    doc_.phase.Finish();
}

bool MeasurementController::AwaitingDrop() const {
    const ResultSet& series = doc_.series;
    return series.type == JumpType::kDj && series.instants.size() % 2 == 0 &&
           series.drops.size() <= series.GetJumpCount();
}

bool MeasurementController::DropLanding(uint32_t timeUs) {
    if (state_ != ControllerState::kStarted || !awaitingTakeOff_) return false;
    doc_.series.drops.push_back(timeUs);
    doc_.phase.Changed();
    keeper_.Journal();
    return true;
}

bool MeasurementController::RefuseDropContact(uint32_t takeOffUs) {
    ResultSet& series = doc_.series;
    if (series.type != JumpType::kDj || series.drops.size() != series.GetJumpCount() + 1u)
        return false;
    if (JumpTestTerms::DropContact(series.drops.back(), takeOffUs)) return false;
    // A take-off before its landing from the box on the device's clock, or
    // long after it: no drop jump. The landing is given up, the take-off
    // too, and the next landing is the one from the box.
    const uint32_t contact = takeOffUs - series.drops.back();
    series.drops.pop_back();
    doc_.phase.Changed();
    keeper_.Journal();
    host_.ShowNotice(TextCatalog::Arg(
        TextCatalog::Arg(
            Tr("Messages",
               "接地時間 %1 秒は上限の %2 秒を超えるため、台からの着地を取り消しました。"),
            NumberText::Fixed3(contact / 1e6)),
        NumberText::Fixed3(JumpTestTerms::kMaxDropContactUs / 1e6)));
    return true;
}

void MeasurementController::HandleCapture(const DeviceReply& r, bool& completedInBatch) {
    // A drop jump's first edge is the landing from the box; a take-off
    // before it (the athlete shifting on the box over the mat's edge) is none.
    const bool drop = AwaitingDrop() && !completedInBatch;
    const bool taken = drop          ? r.user == 1 && DropLanding(r.timeUs)
                       : r.user == 2 ? TakeOff(r.timeUs, completedInBatch)
                       : r.user == 1 ? Landing(r.timeUs, completedInBatch)
                                     : true;
    if (!taken) return;
    host_.SetStatusText(DeviceLink::ReplyText(r));
    host_.Repaint();
}

bool MeasurementController::TakeOff(uint32_t timeUs, bool& completedInBatch) {
    if (ReplaceMissedLanding(timeUs, completedInBatch)) return false;
    if (state_ == ControllerState::kPrepared || completedInBatch || !awaitingTakeOff_) return false;
    if (PastTheTime(timeUs) || RefuseDropContact(timeUs)) return false;
    awaitingTakeOff_ = false;
    state_ = ControllerState::kCapturing;
    doc_.series.AppendInstant(timeUs);
    doc_.phase.Changed();
    keeper_.Journal();
    CompletionCheck(completedInBatch);
    return true;
}

bool MeasurementController::ReplaceMissedLanding(uint32_t timeUs, bool completedInBatch) {
    ResultSet& series = doc_.series;
    if (!series.rebound || awaitingTakeOff_ || state_ != ControllerState::kCapturing ||
        series.instants.size() % 2 == 0 || completedInBatch) {
        return false;
    }
    // Two take-offs in a row: the device missed a landing. The newer
    // take-off is the jump in the air; it has no contact time.
    series.instants.back() = timeUs;
    series.breaks.push_back(series.GetJumpCount() + 1);
    doc_.phase.Changed();
    keeper_.Journal();
    host_.ShowNotice(Tr(
        "Messages", "着地が記録されていません。新しい踏み切りに置き換えました（接地時間なし）。"));
    return true;
}

bool MeasurementController::Landing(uint32_t timeUs, bool& completedInBatch) {
    if (state_ == ControllerState::kPrepared || completedInBatch || awaitingTakeOff_) return false;
    awaitingTakeOff_ = true;
    state_ = ControllerState::kCapturing;
    ResultSet& series = doc_.series;
    if (series.instants.empty()) return false;  // no pending take-off to pair with
    if (PastTheTime(timeUs)) return false;
    const uint32_t flight = timeUs - series.instants.back();
    if (GiveUpUnweighting(flight) || GiveUpLongFlight(flight)) return false;
    StoreJump(timeUs);
    CompletionCheck(completedInBatch);
    return true;
}

bool MeasurementController::GiveUpUnweighting(uint32_t flightUs) {
    if (flightUs > doc_.settings.unweightCancelMs * 1000u) return false;
    // Too soon to end a flight: the take-off was unweighting.
    doc_.series.RemoveLastInstant();
    doc_.series.Break();
    keeper_.Journal();
    host_.ShowNotice(TextCatalog::Arg(
        TextCatalog::Arg(
            Tr("Messages",
               "踏み切りを抜重として取り消しました（滞空 %1 ms ≦ 抜重キャンセル時間 %2 ms）。"),
            NumberText::Fixed3(flightUs / 1000.0)),
        std::to_string(doc_.settings.unweightCancelMs)));
    return true;
}

bool MeasurementController::GiveUpLongFlight(uint32_t flightUs) {
    if (flightUs <= flightLimitUs_) return false;
    // No one is in the air that long: a missed edge or a device that lost
    // its count. Not a jump; a new take-off is awaited.
    doc_.series.RemoveLastInstant();
    keeper_.Journal();
    host_.ShowNotice(TextCatalog::Arg(
        TextCatalog::Arg(Tr("Messages", "滞空 %1 秒は上限の %2 秒を超えるため、跳躍としません。"),
                         NumberText::Fixed3(flightUs / 1e6)),
        NumberText::Fixed3(flightLimitUs_ / 1e6)));
    return true;
}

void MeasurementController::StoreJump(uint32_t landingUs) {
    ResultSet& series = doc_.series;
    const uint32_t before = series.GetJumpCount();
    redone_.reset();  // a new jump landed: the discarded one stays discarded
    series.AppendInstant(landingUs);
    const bool rearmed = RearmRebound();
    doc_.phase.Changed();
    keeper_.Journal();  // durable before anything else happens to the jump
    if (series.rebound) CheckReboundClock();
    if (series.GetJumpCount() == before) return;
    life_.ShowNewJump();
    if (!rearmed) Prepare();
}

bool MeasurementController::RearmRebound() {
    // Rebound jumps: the athlete is on the ground for a fraction of a
    // second, so the device is armed again first, inside this batch, before
    // anything that can take time: a journal whose sync failed writes and
    // syncs a whole new copy at its next record.
    if (!doc_.series.rebound || reboundStopped_ || SeriesComplete()) return false;
    link_.Send("PREP");
    link_.Pause(1);
    link_.Send("STAR");
    state_ = ControllerState::kStarted;
    awaitingTakeOff_ = true;
    return true;
}

void MeasurementController::ProcessBatch(ReplyBatch& batch) {
    bool completedInBatch = false;
    for (const ReplyNode* node = batch.First(); node != nullptr; node = batch.Next()) {
        ProcessReply(node->data.data(), node->length, completedInBatch);
    }
}

void MeasurementController::ProcessReply(const uint8_t* bytes, int32_t length,
                                         bool& completedInBatch) {
    DeviceReply r;
    const bool truncated = link_.TakeTruncated();
    int32_t noise = 0;
    const int code = link_.Parse(bytes, length, r, noise);
    if (noise > 0) host_.SetStatusText(DeviceLink::NoiseText(bytes, noise));
    if (code != 0) {
        // One reply that cannot be read costs only itself: a landing in
        // the same read must not be lost with it.
        host_.SetStatusText(DeviceErrorText(code));
        const bool capture =
            truncated || ::memmem(bytes, static_cast<size_t>(length), "PUTD", 4) != nullptr;
        if (capture && state_ == ControllerState::kCapturing && !awaitingTakeOff_) {
            // The landing of the jump in the air may have been this reply: it
            // is said, the take-off given up and the device prepared, so the
            // next arming measures again instead of waiting for ever.
            doc_.series.RemoveLastInstant();
            keeper_.Journal();
            Prepare();
            host_.ShowNotice(Tr("Messages",
                                "着地の応答が読めませんでした。この跳躍は記録されていません。"
                                "もう一度計測してください。"));
        }
        return;
    }
    switch (r.kind) {
        case kReplyOkNg:
            host_.SetStatusText(DeviceLink::ReplyText(r));
            if (r.ok != 1 && state_ == ControllerState::kStarted && awaitingTakeOff_) {
                // Armed and no take-off yet: the NG answers PREP or STAR, so
                // the device is not measuring. The operator arms again.
                state_ = ControllerState::kPrepared;
                startRefused_ = true;
                host_.ShowNotice(
                    Tr("Messages",
                       "装置が計測を開始しませんでした (NG)。もう一度計測を指示してください。"));
            }
            break;
        case kReplyTimeout:
            host_.SetStatusText(DeviceLink::ReplyText(r));
            HandleTimeout();
            break;
        case kReplyTimeoutN:
            if (static_cast<int>(r.user) > static_cast<int>(doc_.settings.edgeCount) - 1) {
                break;
            }
            host_.SetStatusText(DeviceLink::ReplyText(r));
            HandleTimeout();
            break;
        case kReplyPutd:
            HandleCapture(r, completedInBatch);
            break;
        default:  // PUTN, an overflow and anything else: said only
            host_.SetStatusText(DeviceLink::ReplyText(r));
            break;
    }
}

}  // namespace brumo
