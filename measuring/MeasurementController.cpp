// SPDX-License-Identifier: GPL-3.0-or-later
#include "measuring/MeasurementController.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/BoscoPower.h"
#include "core/JumpTestTerms.h"
#include "core/LoadedSeries.h"
#include "core/ReboundJumps.h"
#include "core/ResultErrorText.h"
#include "device/CommErrorText.h"
#include "platform/PortCatalog.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Pane 122's texts; every format is a literal the compiler checks.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char buf[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Line noise in front of a reply, as hex bytes for pane 122.
std::string NoiseText(const uint8_t* data, int32_t n) {
    std::string text = "Noise[";
    char hex[4];
    for (int32_t i = 0; i < n && i < 16; ++i) {
        std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", data[i]);
        text += hex;
    }
    return text + (n > 16 ? " ...]" : "]");
}

}  // namespace

MeasurementController::MeasurementController(StationDocument& document, ControllerHost& host,
                                             ReplySink& sink)
    : doc_(document), host_(host), sink_(sink) {
    device_.maxPendingReplies = 5;
}

MeasurementController::~MeasurementController() {
    if (linkOpen_) CloseLink();
}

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
    Journal();
    if (linkOpen_) Prepare();
    // The test's result is said with its end: the news covers the state pane.
    std::string said = TextCatalog::Arg(Tr("Messages", "%1 秒が経ちました。計測を終えます。"),
                                        std::to_string(doc_.series.testSeconds));
    if (const std::optional<double> power = BoscoPower::Summary(doc_.series).wattsPerKg) {
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", *power);
        said += " " + TextCatalog::Arg(Tr("Messages", "平均パワー %1 W/kg"), value);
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

void MeasurementController::Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void MeasurementController::ShowCode(int code) {
    if (code != 0) host_.ShowMessage(DeviceErrorText(code));
}

void MeasurementController::Send(const char* text) {
    int error = 0;
    device_.SetSendData(text, error);
    ShowCode(error);
}

void MeasurementController::CloseLink() {
    listener_.StopQvEventThread();
    ShowCode(device_.Close());
    linkOpen_ = false;
}

void MeasurementController::ShowSeriesCodes() {
    for (int32_t code : seriesCodes_) host_.ShowMessage(ResultErrorText(code));
}

SeriesTerms MeasurementController::Terms() const {
    return SeriesTerms{doc_.settings.jumpsPerSet, doc_.settings.unweightCancelMs,
                       doc_.testingSession};
}

bool MeasurementController::ArchiveUnsaved() {
    if (!UnsavedJumps() || filing_ == nullptr) return true;
    std::string where, failure;
    const uint32_t jumps = doc_.series.GetJumpCount();
    if (!filing_->Keep(doc_.series, Terms(), where, failure)) {
        host_.ShowMessage(
            failure + Tr("Messages", "\r\n保存されていない計測結果はそのまま残しています。"), true);
        return false;
    }
    doc_.phase.Filed();
    JournalFiled();
    if (std::string news = filing_->TakeNotice(); !news.empty()) host_.ShowNotice(news);
    host_.ShowMessage(TextCatalog::Arg(Tr("Messages",
                                          "保存されていなかった計測結果（%1 回）を次のファイルに"
                                          "移しました。\r\n"),
                                       std::to_string(jumps)) +
                      where);
    return true;
}

bool MeasurementController::BeginSeriesWithMessages() {
    if (!ArchiveUnsaved()) return false;
    redone_.reset();
    seriesCodes_ = doc_.series.BeginSeries(doc_.settings);
    TypeFromDocument();
    reboundStopped_ = false;
    timeUp_ = false;
    cutShort_ = false;
    doc_.phase.Begin();
    restored_ = false;
    Journal();
    ShowSeriesCodes();
    doc_.graphJumpCount = doc_.settings.jumpsPerSet;
    return true;
}

void MeasurementController::ShowJournalFailure(bool ok) {
    // Said once: the station still measures, and says again only after
    // recording worked in between.
    if (!ok && !journalFailing_) host_.ShowMessage(recorder_->FailureText(), true);
    journalFailing_ = !ok;
}

void MeasurementController::Journal() {
    if (recorder_ == nullptr || journalHeld_) return;
    ShowJournalFailure(recorder_->Record(doc_.series, Terms()));
    if (std::string notice = recorder_->TakeNotice(); !notice.empty()) host_.ShowNotice(notice);
    // Said until the jumps are safe again: how many are not.
    const uint32_t unsafe = recorder_->UnsafeJumps();
    host_.ShowWarning(unsafe == 0 ? std::string()
                                  : TextCatalog::Arg(Tr("Messages",
                                                        "記録できていない跳躍が %1 回あります"
                                                        "（計測の記録ファイルに書き込めません）"),
                                                     std::to_string(unsafe)));
}

void MeasurementController::JournalFiled() {
    if (recorder_ != nullptr) ShowJournalFailure(recorder_->MarkFiled());
}

bool MeasurementController::AdoptSeries(ResultSet series, bool filed, int32_t& error) {
    const ChangeNotice notice(*this);
    // Computed before the jumps shown now are filed away: a series whose
    // statistics cannot be computed replaces nothing.
    SeriesStatistics statistics;
    if (!SeriesStatistics::Compute(series, doc_.powerFormula, statistics, error)) return false;
    if (!ArchiveUnsaved()) {
        error = 0;
        return false;
    }
    LoadedSeries::Take(doc_, std::move(series), statistics);
    seriesCodes_.clear();
    if (filed) {
        doc_.phase.Filed();
    } else {
        doc_.phase.Changed();
    }
    restored_ = false;
    redone_.reset();
    statistics_ = statistics;
    Journal();
    if (filed) JournalFiled();
    host_.RebuildDisplay(true);
    return true;
}

MeasurementController::SaveOutcome MeasurementController::SaveSeries(const std::string& path) {
    if (doc_.series.GetJumpCount() == 0) {
        host_.ShowMessage(TextCatalog::Arg(
            Tr("Messages", "跳躍が計測されていないため、結果ファイルは書き込みません: %1"), path));
        return SaveOutcome::kNoJump;
    }
    std::string failure;
    if (filing_ == nullptr || !filing_->SaveAs(doc_.series, Terms(), path, failure)) {
        if (!failure.empty()) host_.ShowMessage(failure, true);
        return SaveOutcome::kFailed;
    }
    if (std::string news = filing_->TakeNotice(); !news.empty()) host_.ShowNotice(news);
    SeriesSaved();
    return SaveOutcome::kSaved;
}

void MeasurementController::SeriesSaved() {
    const ChangeNotice notice(*this);
    JournalFiled();
    doc_.phase.Filed();
    doc_.phase.Reopen();
    savedBeforeLoss_ = true;
    // The next series is the same athlete's next trial, so its file never
    // takes the saved one's name.
    if (doc_.settings.trialNumber < UINT32_MAX) ++doc_.settings.trialNumber;
    ResetSeries(true);
    host_.RebuildDisplay(true);
}

bool MeasurementController::SeriesWritten(const std::string& path, const SeriesTerms& terms,
                                          uint32_t jumps) {
    if (doc_.series.GetJumpCount() != jumps || !UnsavedJumps()) return false;
    if (filing_ != nullptr) {
        filing_->Written(doc_.series, terms, path);
        if (std::string news = filing_->TakeNotice(); !news.empty()) host_.ShowNotice(news);
    }
    SeriesSaved();
    return true;
}

void MeasurementController::TypeFromDocument() {
    ResultSet& series = doc_.series;
    series.rebound = doc_.Rebound();
    series.type = doc_.jumpType;
    series.dropCm = doc_.jumpType == JumpType::kDj ? doc_.dropCm : 0;
    series.testSeconds = doc_.jumpType == JumpType::kRjTime ? doc_.testSeconds : 0;
}

void MeasurementController::RetypeEmptySeries() {
    ResultSet& series = doc_.series;
    if (!series.instants.empty() || !series.drops.empty()) return;
    const ChangeNotice notice(*this);
    TypeFromDocument();
    series.breaks.clear();
    Journal();
    host_.RebuildDisplay(true);
}

void MeasurementController::Disarm() {
    const ChangeNotice notice(*this);
    if (linkOpen_ && state_ == ControllerState::kStarted) Prepare();
}

bool MeasurementController::BeginSubject(const MeasurementSettings& next) {
    const ChangeNotice notice(*this);
    if (!ArchiveUnsaved()) return false;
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
    if (!ArchiveUnsaved()) return false;
    statistics_ = SeriesStatistics{};
    BeginSeriesWithMessages();
    host_.ClearDisplay(clearPlots);
    return true;
}

bool MeasurementController::AutoRanges(StationDocument& doc, const SeriesStatistics& statistics,
                                       bool reset) {
    MeasurementSettings& s = doc.settings;
    bool changed = false;
    const uint32_t jumps = doc.series.GetJumpCount();
    if (doc.graphJumpCount < jumps) {
        doc.graphJumpCount = jumps;
        changed = true;
    }
    for (int k = 0; k < kGraphSlots; ++k) {
        if (s.graphRangeType[k] != 1) continue;
        const JumpStatistics& graph = statistics.Graph(k, doc.series.rebound);
        const float max = static_cast<float>(graph.maximum);
        const float min = static_cast<float>(graph.minimum);
        // Only a bound that really moves is a change: snapping to the same
        // extremes again (the power graph's [0, 0] at every jump) would
        // rebuild an identical picture.
        auto set = [&](float& bound, float value) {
            if (bound == value) return;
            bound = value;
            changed = true;
        };
        if (reset || graph.maximum == graph.minimum) {
            set(s.effectiveRangeUpper[k], max);
            set(s.effectiveRangeLower[k], min);
            continue;
        }
        if (graph.maximum > s.effectiveRangeUpper[k]) set(s.effectiveRangeUpper[k], max);
        if (graph.minimum < s.effectiveRangeLower[k]) set(s.effectiveRangeLower[k], min);
    }
    return changed;
}

void MeasurementController::InitialUpdate(ResultSet* restored, const SeriesTerms& terms) {
    const ChangeNotice notice(*this);
    int32_t error = 0;
    if (restored != nullptr && AdoptSeries(std::move(*restored), false, error)) {
        // Taken back to be finished: the series as many jumps as it was
        // begun with, the unweighting time it was measured with; the
        // operator measures on with Enter.
        MeasurementSettings& s = doc_.settings;
        const uint32_t jumps = doc_.series.GetJumpCount();
        if (terms.jumpsPerSet > jumps) {
            s.jumpsPerSet = terms.jumpsPerSet;
            doc_.graphJumpCount = terms.jumpsPerSet;
            doc_.series.instantCapacity = 2 * s.BoundedJumpsPerSet();
            doc_.phase.Reopen();
        }
        if (terms.unweightCancelMs != 0) s.unweightCancelMs = terms.unweightCancelMs;
        // Measured in a testing session: it is recorded under it when saved.
        doc_.testingSession = terms.session;
        restored_ = true;
        Journal();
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

bool MeasurementController::KeepsSeries(const MeasurementSettings& chosen) const {
    const MeasurementSettings& s = doc_.settings;
    return restored_ && chosen.subjectNumber == s.subjectNumber &&
           chosen.subjectName == s.subjectName && chosen.personName == s.personName &&
           chosen.subjectWeightKg == s.subjectWeightKg && chosen.trialNumber == s.trialNumber &&
           chosen.jumpsPerSet == s.jumpsPerSet;
}

bool MeasurementController::ConditionsReplaceJumps(const MeasurementSettings& chosen) const {
    return UnsavedJumps() && !KeepsSeries(chosen);
}

void MeasurementController::OnConditions() {
    const ChangeNotice notice(*this);
    if (linkOpen_) CloseLink();
    MeasurementSettings& s = doc_.settings;
    MeasurementSettings copy = s;
    const bool wasLost = linkLost_;
    const bool accepted = host_.RunConditionsDialog(copy);
    if (accepted) {
        // A series taken back after a crash is finished when the dialog
        // keeps its subject and size; anything else begins a new series.
        if (KeepsSeries(copy)) {
            s.TakeDialogFields(copy);
            Journal();
            host_.SettingsAccepted();
        } else if (ArchiveUnsaved()) {
            s.TakeDialogFields(copy);
            host_.SettingsAccepted();
            ResetSeries(false);
        }
    }
    s.ResetGraphAxes();
    bool autoGraph = false;
    for (int k = 0; k < s.GraphSlotCount(); ++k) autoGraph |= s.graphRangeType[k] == 1;
    if (doc_.series.GetJumpCount() >= 1 && autoGraph) UpdateAutoRanges(true);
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
    MeasurementSettings& s = doc_.settings;
    if (int code =
            device_.SetDcbExchange(s.portNumber, s.baudRate, s.parity, s.dataBits, s.stopBits);
        code != 0) {
        if (!quiet) ShowCode(code);
        return false;
    }
    portName_.clear();
    for (const PortEntry& e : PresentPorts()) {
        if (e.number == s.portNumber) portName_ = e.friendlyName;
    }
    linkOpen_ = true;
    linkLost_ = false;
    state_ = ControllerState::kPrepared;
    // Each command's answer is taken before the next goes out, so however
    // many edge entries there are, no more than one answer is ever pending.
    // After the first command left unanswered the rest go out without
    // waiting; one last look then tells a silent device from a slow one.
    bool answering = true;
    bool answered = false;
    auto configure = [&](const char* command) {
        if (!linkOpen_) return;
        Send(command);
        if (answering) {
            answering = AwaitAnswer();
            answered |= answering;
        }
    };
    for (int i = 1; i <= s.EdgeEntryCount(); ++i) {
        char command[32];
        std::snprintf(command, sizeof command, "EDGE,%3d,%3d", i, s.edgeModes[i - 1]);
        configure(command);
    }
    char meas[16];
    std::snprintf(meas, sizeof meas, "MEAS,%3d", 2);
    configure(meas);
    configure("PREP");
    if (!linkOpen_) return false;
    if (!answered && !AwaitAnswer()) {
        if (!linkOpen_) return false;
        CloseLink();
        state_ = ControllerState::kIdle;
        if (!quiet) {
            host_.ShowMessage(
                TextCatalog::Arg(
                    Tr("Messages",
                       "COM%1 の装置が応答しません。装置の電源と接続を確かめてください。"),
                    std::to_string(static_cast<int>(s.portNumber))),
                true);
        }
        return false;
    }
    if (!listener_.StartQvEventThread(&sink_, &device_)) {
        host_.ShowMessage(Tr("Messages", "StartQvEventThread()に失敗しました。"));
    }
    awaitingTakeOff_ = true;
    return true;
}

std::vector<PortEntry> MeasurementController::PresentPorts() const {
    const PortCatalog* catalog = device_.GetPortCatalog();
    return catalog != nullptr ? catalog->List() : PortCatalog::Default().List();
}

bool MeasurementController::Reconnect() {
    const ChangeNotice notice(*this);
    if (!linkLost_ || linkOpen_) return false;
    MeasurementSettings& s = doc_.settings;
    // The same COM number first; else the bridge came back under another
    // number with the same name.
    const std::vector<PortEntry> ports = PresentPorts();
    int number = 0;
    for (const PortEntry& e : ports) {
        if (e.number == s.portNumber) number = e.number;
    }
    if (number == 0 && !portName_.empty()) {
        for (const PortEntry& e : ports) {
            if (e.friendlyName == portName_) number = e.number;
        }
    }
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

bool MeasurementController::AwaitAnswer() {
    // The listener starts after the configuration; until then the owning
    // thread runs the read step itself, for a bounded time per command.
    std::optional<ReplyBatch> batch;
    const int result = device_.ReadBatch(kAnswerWaitMs, batch);
    if (result == CPulsewrightLib::kLinkFailed) {
        OnLinkFailure(device_.ReadFailureText());
        return false;
    }
    if (!batch) return false;  // no answer: the rest goes out without waiting
    ProcessBatch(*batch);
    return true;
}

void MeasurementController::Prepare() {
    state_ = ControllerState::kPrepared;
    Send("PREP");
    awaitingTakeOff_ = true;
}

void MeasurementController::Arm() {
    startRefused_ = false;
    timedOut_ = false;
    Prepare();
    Pause(1);
    state_ = ControllerState::kStarted;
    Send("STAR");
    host_.Repaint();
}

void MeasurementController::OnNext() {
    const ChangeNotice notice(*this);
    if (SeriesRefused()) {
        // The conditions command is the way to correct the values.
        ShowSeriesCodes();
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
    Journal();
    Arm();
}

void MeasurementController::OnRedo() {
    const ChangeNotice notice(*this);
    if (SeriesRefused()) {
        ShowSeriesCodes();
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
        RecomputeStatistics();
        if (!SeriesComplete()) doc_.phase.Reopen();
        host_.RebuildDisplay(false);
    }
    // The discarded attempt's landing from the box goes with it.
    doc_.series.KeepDropsOfJumps();
    doc_.series.Break();
    Journal();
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
    RecomputeStatistics();
    Journal();
    if (SeriesComplete()) {
        // Finished again: the device stops measuring, so no jump beyond the
        // series is stored, and the result waits to be saved.
        doc_.phase.Finish();
        if (linkOpen_) {
            Prepare();
        }
    }
    host_.RebuildDisplay(false);
    host_.Repaint();
}

void MeasurementController::SetPowerFormula(PowerFormula formula) {
    if (doc_.powerFormula == formula) return;
    doc_.powerFormula = formula;
    RecomputeStatistics();
    host_.RebuildDisplay(false);
    host_.Repaint();
}

void MeasurementController::RecomputeStatistics() {
    statistics_ = SeriesStatistics{};
    if (doc_.series.GetJumpCount() == 0) {
        doc_.settings.ResetGraphAxes();
        return;
    }
    int32_t error = 0;
    if (!SeriesStatistics::Compute(doc_.series, doc_.powerFormula, statistics_, error)) {
        host_.ShowMessage(ResultErrorText(error));
    }
    UpdateAutoRanges(true);
}

bool MeasurementController::CommandEnabled(ControllerState state, Command command) {
    switch (state) {
        case ControllerState::kIdle:
            return command == Command::kConditions;
        case ControllerState::kStarted:
        case ControllerState::kPrepared:
            return true;
        case ControllerState::kCapturing:
            return command != Command::kConditions;
        default:
            return false;
    }
}

void MeasurementController::Hold(const LinkMessage& report) {
    if (report.message != kReplyMessage) return;
    std::optional<ReplyBatch> batch = listener_.TakeBatch(report);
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
        const int code = ParseSkippingNoise(reinterpret_cast<const uint8_t*>(held_.back().data()),
                                            node->length, r, noise);
        if (code == 0 && r.kind == kReplyPutd && recorder_ != nullptr) {
            ShowJournalFailure(recorder_->RecordCapture(r.user, r.timeUs));
        }
    }
}

void MeasurementController::ApplyHeld() {
    const ChangeNotice notice(*this);
    bool completedInBatch = false;
    const bool wasHeld = journalHeld_;
    journalHeld_ = true;
    while (!held_.empty()) {
        const std::string reply = std::move(held_.front());
        held_.pop_front();
        ProcessReply(reinterpret_cast<const uint8_t*>(reply.data()),
                     static_cast<int32_t>(reply.size()), completedInBatch);
    }
    journalHeld_ = wasHeld;
    // The instants they made and "applied" in one write.
    if (recorder_ != nullptr) recorder_->CapturesApplied();
    Journal();
}

void MeasurementController::OnMessage(const LinkMessage& report) {
    const ChangeNotice notice(*this);
    if (report.message == kReplyMessage) {
        // A report of a link closed since is ignored: its replies are gone.
        if (std::optional<ReplyBatch> batch = listener_.TakeBatch(report)) {
            if (batch->Count() == 0) {
                host_.SetStatusText("LinkedListReply_First() error");
                return;
            }
            ProcessBatch(*batch);
        }
    } else if (report.message == kFailureMessage && listener_.IsCurrent(report)) {
        OnLinkFailure(report.text);
    }
}

void MeasurementController::OnLinkFailure(const std::string& code) {
    listener_.StopQvEventThread();
    ShowCode(device_.Close());
    linkOpen_ = false;
    state_ = ControllerState::kIdle;
    {
        // The jumps measured so far stay and can be saved, as after a device
        // time-out; a take-off still in the air is gone with the device.
        ResultSet& series = doc_.series;
        if (series.instants.size() % 2 == 1) series.RemoveLastInstant();
        Journal();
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
    Journal();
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
    Journal();
    host_.ShowNotice(TextCatalog::Arg(
        TextCatalog::Arg(
            Tr("Messages",
               "接地時間 %1 秒は上限の %2 秒を超えるため、台からの着地を取り消しました。"),
            Format("%.3f", contact / 1e6)),
        Format("%.3f", JumpTestTerms::kMaxDropContactUs / 1e6)));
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
    host_.SetStatusText(Format("Reply[%d], User[%d], Capture[%d], Time[%lu]", r.kind, r.user,
                               r.capture, static_cast<unsigned long>(r.timeUs)));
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
    Journal();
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
    Journal();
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
    Journal();
    host_.ShowNotice(TextCatalog::Arg(
        TextCatalog::Arg(
            Tr("Messages",
               "踏み切りを抜重として取り消しました（滞空 %1 ms ≦ 抜重キャンセル時間 %2 ms）。"),
            Format("%.3f", flightUs / 1000.0)),
        std::to_string(doc_.settings.unweightCancelMs)));
    return true;
}

bool MeasurementController::GiveUpLongFlight(uint32_t flightUs) {
    if (flightUs <= flightLimitUs_) return false;
    // No one is in the air that long: a missed edge or a device that lost
    // its count. Not a jump; a new take-off is awaited.
    doc_.series.RemoveLastInstant();
    Journal();
    host_.ShowNotice(TextCatalog::Arg(
        TextCatalog::Arg(Tr("Messages", "滞空 %1 秒は上限の %2 秒を超えるため、跳躍としません。"),
                         Format("%.3f", flightUs / 1e6)),
        Format("%.3f", flightLimitUs_ / 1e6)));
    return true;
}

void MeasurementController::StoreJump(uint32_t landingUs) {
    ResultSet& series = doc_.series;
    const uint32_t before = series.GetJumpCount();
    redone_.reset();  // a new jump landed: the discarded one stays discarded
    series.AppendInstant(landingUs);
    const bool rearmed = RearmRebound();
    doc_.phase.Changed();
    Journal();  // durable before anything else happens to the jump
    if (series.rebound) CheckReboundClock();
    if (series.GetJumpCount() == before) return;
    ShowNewJump();
    if (!rearmed) Prepare();
}

bool MeasurementController::RearmRebound() {
    // Rebound jumps: the athlete is on the ground for a fraction of a
    // second, so the device is armed again first, inside this batch, before
    // anything that can take time: a journal whose sync failed writes and
    // syncs a whole new copy at its next record.
    if (!doc_.series.rebound || reboundStopped_ || SeriesComplete()) return false;
    Send("PREP");
    Pause(1);
    Send("STAR");
    state_ = ControllerState::kStarted;
    awaitingTakeOff_ = true;
    return true;
}

void MeasurementController::ShowNewJump() {
    int32_t error = 0;
    if (!SeriesStatistics::Compute(doc_.series, doc_.powerFormula, statistics_, error)) {
        host_.ShowMessage(ResultErrorText(error));
    }
    if (UpdateAutoRanges(false)) {
        host_.RebuildDisplay(false);
    } else {
        host_.PlotJump(doc_.series.GetJumpCount());
    }
}

void MeasurementController::ProcessBatch(ReplyBatch& batch) {
    bool completedInBatch = false;
    for (const ReplyNode* node = batch.First(); node != nullptr; node = batch.Next()) {
        ProcessReply(node->data.data(), node->length, completedInBatch);
    }
}

int MeasurementController::ParseSkippingNoise(const uint8_t* bytes, int32_t length,
                                              DeviceReply& reply, int32_t& noise) {
    noise = 0;
    int code = device_.ParseReply(length, bytes, reply);
    if (code != 0 || reply.kind == kReplyOther) {
        // Line noise glued in front of a reply costs only the noise.
        if (const int32_t at = CPulsewrightLib::ReplyWordAt(length, bytes); at > 0) {
            noise = at;
            code = device_.ParseReply(length - at, bytes + at, reply);
        }
    }
    return code;
}

void MeasurementController::ProcessReply(const uint8_t* bytes, int32_t length,
                                         bool& completedInBatch) {
    DeviceReply r;
    const bool truncated = device_.TakeTruncatedReplies() > 0;
    int32_t noise = 0;
    const int code = ParseSkippingNoise(bytes, length, r, noise);
    if (noise > 0) host_.SetStatusText(NoiseText(bytes, noise));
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
            Journal();
            Prepare();
            host_.ShowNotice(Tr("Messages",
                                "着地の応答が読めませんでした。この跳躍は記録されていません。"
                                "もう一度計測してください。"));
        }
        return;
    }
    switch (r.kind) {
        case kReplyOkNg:
            host_.SetStatusText(Format(r.ok == 1 ? "Reply[%d], OK" : "Reply[%d], NG", r.kind));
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
        case kReplyPutn:
            host_.SetStatusText(
                Format("Reply[%d], User[%d], Capture[%d]", r.kind, r.user, r.capture));
            break;
        case kReplyOverflow:
            host_.SetStatusText(Format("Reply[%d], OverFlow", r.kind));
            break;
        case kReplyTimeout:
            host_.SetStatusText(Format("Reply[%d], Timeout", r.kind));
            HandleTimeout();
            break;
        case kReplyTimeoutN:
            if (static_cast<int>(r.user) > static_cast<int>(doc_.settings.edgeCount) - 1) {
                break;
            }
            host_.SetStatusText(Format("Reply[%d], Timeout[%d]", r.kind, r.user));
            HandleTimeout();
            break;
        case kReplyPutd:
            HandleCapture(r, completedInBatch);
            break;
        default:
            host_.SetStatusText(Format("Reply[%d]", r.kind));
            break;
    }
}

}  // namespace brumo
