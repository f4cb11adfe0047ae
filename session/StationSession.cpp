// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/StationSession.h"

#include <algorithm>
#include <utility>

#include "platform/PersonName.h"
#include "platform/TextCatalog.h"

namespace brumo {

// The document and the controller get the session as their host, not the front end, so their boxes
// pass through ShowMessage and AskYesNo below and are counted by BoxOpen.
StationSession::StationSession(StationFrontEnd& frontEnd, ReplySink& sink,
                               std::function<std::string()> folderLookup,
                               const PortCatalog* catalog)
    : front_(frontEnd),
      sink_(sink),
      doc_(*this, std::move(folderLookup)),
      controller_(doc_, *this, sink) {
    if (catalog != nullptr) controller_.SetPortCatalog(catalog);
    controller_.SetFiling(&filer_);
}

StationSession::~StationSession() {
    // An index: an observer may stop observing as it hears this.
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->SessionGone();
}

bool StationSession::LoadSettings() {
    const bool loaded = doc_.LoadSettings();
    // Done whatever the load returned, and again on Renew, so that "recovered" follows the folder
    // of the latest load.
    filer_.SetDataFolder(doc_.DataFolder());
    return loaded;
}

void StationSession::Observe(SessionObserver& observer) {
    // A second call for the same observer changes nothing, so it does not hear each change twice.
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) {
        observers_.push_back(&observer);
    }
}

void StationSession::Forget(SessionObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
}

// StateChanged compares this with seen_ to tell what changed; something not recorded here can
// change without a notice of its own.
StationSession::Seen StationSession::Look() const {
    const ResultSet& r = doc_.series;
    Seen now;
    now.instants = r.instants.size();
    now.lastInstant = r.instants.empty() ? 0 : r.instants.back();
    now.subject = r.subjectNumber;
    now.trial = r.trialNumber;
    now.start = r.startTime;
    now.linkOpen = controller_.LinkOpen();
    now.linkLost = controller_.LinkLost();
    return now;
}

void StationSession::Notify(SessionChanges what) {
    // Before the observers, so that the TimeLeftSeconds they read already matches the new state.
    WatchTimedTest();
    // An index, not an iterator: an observer may stop observing.
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->SessionChanged(what);
}

void StationSession::News(const std::string& text) {
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->SessionNews(text);
}

void StationSession::StateChanged() {
    const Seen now = Look();
    SessionChanges what = SessionChange::kPhase;
    // The count alone would miss a jump redone: four instants before and four after, but with
    // another last one.
    if (now.instants != seen_.instants || now.lastInstant != seen_.lastInstant) {
        what = what | SessionChange::kJump;
    }
    // The last test catches a series emptied while its subject, trial and start stay the same.
    if (now.subject != seen_.subject || now.trial != seen_.trial || now.start != seen_.start ||
        (now.instants == 0 && seen_.instants != 0)) {
        what = what | SessionChange::kSeries;
    }
    if (now.linkOpen != seen_.linkOpen || now.linkLost != seen_.linkLost) {
        what = what | SessionChange::kLink;
        // Set only at the moment of the loss, so the first attempt comes a full interval later and
        // further state changes do not put it off.
        if (now.linkLost && !seen_.linkLost) lastLook_ = Clock::now();
    }
    // Stored before the notice: an observer may cause another StateChanged from inside it, which
    // would otherwise report the same change again.
    seen_ = now;
    Notify(what);
}

// --- reports and boxes ---

StationSession::BoxOpen::BoxOpen(StationSession& session) : session_(session) {
    // A count and not a flag, since a box may open while another is still up.
    ++session_.boxes_;
}

StationSession::BoxOpen::~BoxOpen() {
    // Only the last box to close starts the drain. It goes through Soon because the command that
    // opened the box has yet to act on the answer.
    if (--session_.boxes_ == 0 && (!session_.waiting_.empty() || session_.controller_.HasHeld())) {
        // The task may run after this BoxOpen is gone, so it holds the session's pointer and not
        // `this`.
        StationSession* s = &session_;
        session_.front_.Soon([s] { s->DrainReports(); });
    }
}

void StationSession::OnReport(const LinkMessage& report) {
    // Handled even with a box open, and ahead of the queue: until TakeWritten runs, Writing()
    // stays true and further writes are refused.
    if (report.message == kWrittenMessage) {
        const WrittenFile written = filer_.TakeWritten();
        // Emptied before the call, so `done` may start the next WriteAway without its new callback
        // being cleared afterwards.
        if (auto done = std::exchange(writtenDone_, {})) done(written);
        return;
    }
    // Once something waits, later reports queue up too, even with no box open; otherwise a new
    // report would overtake the older ones.
    if (boxes_ > 0 || !waiting_.empty() || controller_.HasHeld()) {
        if (report.message == kReplyMessage) {
            controller_.Hold(report);
        } else {
            waiting_.push_back(report);
        }
        // The last box has closed but its drain task has not run yet, so there is no need to wait
        // for it.
        if (boxes_ == 0) DrainReports();
        return;
    }
    controller_.OnMessage(report);  // its change notice tells the observers
}

void StationSession::DrainReports() {
    // Tested anew each turn, because handling a report may open a box. That stops the loop, or the
    // box's end starts another drain.
    while (boxes_ == 0 && (controller_.HasHeld() || !waiting_.empty())) {
        // Held replies go before the other waiting reports, including any held while this loop
        // runs.
        if (controller_.HasHeld()) {
            controller_.ApplyHeld();
            continue;
        }
        LinkMessage next = std::move(waiting_.front());
        // Removed before it is handled: OnMessage may lead back into this function, which would
        // otherwise deliver the same report twice.
        waiting_.pop_front();
        controller_.OnMessage(next);
    }
}

bool StationSession::WriteAway(ResultSet series, std::string folder, std::string name, bool replace,
                               std::function<void(const WrittenFile&)> done) {
    // Tested before writtenDone_ is replaced, so a refused call leaves the running write its own
    // callback.
    if (filer_.Writing()) return false;
    writtenDone_ = std::move(done);
    // The lambda runs on the writer thread and so touches only the sink; the outcome is collected
    // when OnReport receives the message.
    ReplySink* sink = &sink_;
    return filer_.WriteAway(std::move(series), std::move(folder), std::move(name), replace, [sink] {
        sink->PostReplyMessage({kWrittenMessage, 0, {}});
    });
}

// --- the host's clock ---

void StationSession::Tick() {
    // One second beyond the test's length: a 30 s test is ended here from 31 s on, while
    // TimeLeftSeconds is at 0 from 30 s.
    if (timedSince_ && controller_.TimedTest() && !controller_.TimeUp() &&
        Clock::now() - *timedSince_ >= std::chrono::seconds(doc_.series.testSeconds + 1)) {
        controller_.EndTimedTest();  // its change notice stops the clock
    }
    WatchForDevice();
}

void StationSession::WatchTimedTest() {
    // The clock starts with the first instant, not when the test is armed, and stops when the
    // series is emptied.
    const bool under =
        controller_.TimedTest() && !controller_.TimeUp() && !doc_.series.instants.empty();
    // Later notices find timedSince_ set and do not start the clock afresh.
    if (under && !timedSince_) timedSince_ = Clock::now();
    if (!under) timedSince_.reset();
}

double StationSession::TimeLeftSeconds() const {
    // Zero means either that no clock runs or that the time has run out.
    if (!timedSince_) return 0.0;
    const double ran = std::chrono::duration<double>(Clock::now() - *timedSince_).count();
    return std::max(0.0, doc_.series.testSeconds - ran);
}

void StationSession::WatchForDevice() {
    if (!controller_.LinkLost() || boxes_ > 0) return;  // not while a box is open
    const Clock::time_point now = Clock::now();
    if (lastLook_ && now - *lastLook_ < std::chrono::milliseconds(kDeviceWatchMs)) return;
    // Set before the attempt, so a failed one also waits the whole interval. Tick may therefore be
    // called as often as the host likes.
    lastLook_ = now;
    if (!controller_.Reconnect()) return;  // the state says it is waiting
    News(
        TextCatalog::Arg(Tr("Messages", "装置が再接続されました (COM%1)。Enter で計測を続けます。"),
                         std::to_string(doc_.settings.portNumber)));
}

// --- commands ---

void StationSession::ArmNext() {
    // Tested first, so that a key pressed at the wrong time does not count as arming either.
    if (!controller_.IsCommandEnabled(Command::kNext)) return;
    arming_.OperatorArmed();
    controller_.OnNext();
}

void StationSession::Redo() {
    if (controller_.IsCommandEnabled(Command::kRedo)) controller_.OnRedo();
}

bool StationSession::ConfirmConditions(const MeasurementSettings& chosen) {
    // True means go on; nothing is asked when the chosen conditions replace no jumps.
    if (!controller_.ConditionsReplaceJumps(chosen)) return true;
    return AskYesNo(
        Tr("Messages", "計測結果が保存されていません。データを上書きしてよろしいですか？"));
}

bool StationSession::Renew() {
    // The load replaces the settings in memory, so changes not yet stored would be lost without
    // this.
    doc_.StoreSettings();
    return LoadSettings();
}

void StationSession::ChoseFile(const std::string& path) {
    if (path.empty()) return;
    folders_.Chosen(path, doc_.series);
    Notify(SessionChange::kFolder);
}

void StationSession::SetJumpType(JumpType type, uint32_t dropCm, uint32_t testSeconds) {
    doc_.jumpType = type;
    doc_.dropCm = dropCm;
    doc_.testSeconds = testSeconds;
}

void StationSession::TakeWholeName(const std::string& whole) {
    // A whole name that does not belong to the current subject name is ignored, so one athlete's
    // name is not attached to another.
    if (PersonName::Belongs(whole, doc_.settings.subjectName)) doc_.settings.personName = whole;
}

void StationSession::SetFlightLimits(double maxSeconds, double steppedOffSeconds) {
    double limit = maxSeconds;
    // The shorter limit holds when arming is on or the jump is a rebound: 1.5 and 1.2 give 1.2 s.
    if (arming_.On() || doc_.Rebound()) limit = std::min(limit, steppedOffSeconds);
    // The limit goes out as 32-bit microseconds, which end at about 4294.97 s; 0.8 s becomes
    // 800000. A value outside the range leaves the controller's limit as it was.
    if (limit > 0 && limit < 4294.0)
        controller_.SetFlightLimitUs(static_cast<uint32_t>(limit * 1e6));
}

StationSession::JournalTaken StationSession::TakeJournal(ReadOnlyJournal readOnly,
                                                         std::string& said) {
    said.clear();
    int error = 0;
    const SeriesJournal::OpenResult result = journal_.Open(doc_.DataFolder(), error);
    const bool sayReadOnly = readOnly == ReadOnlyJournal::kSayNowAndSkip;
    // A read-only journal is reported here only in the say-now mode; other results than opened are
    // reported in both.
    if (result != SeriesJournal::OpenResult::kOpened &&
        (result != SeriesJournal::OpenResult::kReadOnly || sayReadOnly)) {
        // Held elsewhere, only the window measures on (unjournaled); the
        // terminal refuses, so it is not told it may measure.
        const bool measuresOn = result != SeriesJournal::OpenResult::kHeld ||
                                readOnly == ReadOnlyJournal::kRecordAndSayLater;
        said = journal_.OpenText(result, error, measuresOn);
    }
    if (result == SeriesJournal::OpenResult::kHeld) return JournalTaken::kHeldElsewhere;
    // In the say-now mode a read-only journal is not made the recorder; in the other mode being
    // open is enough. With neither, the result is still kTaken and the recorder is left unset.
    if (sayReadOnly ? journal_.Writable() : journal_.IsOpen()) controller_.SetRecorder(&journal_);
    return JournalTaken::kTaken;
}

void StationSession::RestoreFound() {
    const JournalContents& found = journal_.Found();
    // Copied, so the series handed to InitialUpdate does not depend on the journal's own contents
    // once that is written anew.
    ResultSet series = found.series;
    const SeriesTerms terms = found.terms;
    // A damaged journal is kept as it was before the station writes anew.
    if (std::string said; found.Damaged() && !filer_.KeepDamaged(journal_, said)) {
        // Only told: the series is restored even when the damaged journal could not be copied.
        ShowMessage(said, true);
    }
    controller_.InitialUpdate(&series, terms);
}

void StationSession::OfferFound(const std::function<bool(const std::string& question)>& ask) {
    const JournalContents& found = journal_.Found();
    std::string question = TextCatalog::Arg(
        Tr("Messages", "前回保存されていない計測結果（%1 回）があります。復元しますか？"),
        std::to_string(found.series.GetJumpCount()));
    if (found.Damaged()) question += "\n" + SeriesFiler::DamageText(found);
    bool restore = false;
    {
        // `ask` is the caller's own and does not pass through AskYesNo, so the box is counted
        // here. The block ends it before anything is restored.
        const BoxOpen box(*this);
        restore = ask(question);
    }
    if (restore) {
        RestoreFound();
        return;
    }
    std::string said;
    if (FileFound(said)) {
        ShowMessage(said);
        controller_.InitialUpdate();
        return;
    }
    // Nowhere to put it: it stays the station's series (and the journal's)
    // until it is saved.
    ShowMessage(said + Tr("Messages", "\r\n計測結果は復元して残します。保存してください。"), true);
    RestoreFound();
}

// --- the controller's host ---

void StationSession::ShowMessage(const std::string& text, bool error) {
    // While the count is up, OnReport queues what the device sends, so the series does not change
    // beneath an open box. The two functions below do the same.
    const BoxOpen box(*this);
    front_.ShowMessage(text, error);
}

bool StationSession::AskYesNo(const std::string& text) {
    const BoxOpen box(*this);
    return front_.AskYesNo(text);
}

bool StationSession::RunConditionsDialog(MeasurementSettings& copy) {
    const BoxOpen box(*this);
    return front_.RunConditionsDialog(copy);
}

void StationSession::SetStatusText(const std::string& text) {
    statusText_ = text;
    Notify(SessionChange::kStatus);
}

void StationSession::ShowWarning(const std::string& text) {
    // Unlike a status text, a warning repeated unchanged is not told again.
    if (warning_ == text) return;
    warning_ = text;
    Notify(SessionChange::kWarning);
}

void StationSession::Repaint() {
    // A front end without a display leaves this null, and the drawing calls then do nothing.
    if (display_ != nullptr) display_->Repaint();
}

void StationSession::ClearDisplay(bool clearPlots) {
    if (display_ != nullptr) display_->ClearDisplay(clearPlots);
}

void StationSession::RebuildDisplay(bool erase) {
    if (display_ != nullptr) display_->RebuildDisplay(erase);
}

void StationSession::PlotJump(uint32_t n) {
    if (display_ != nullptr) display_->PlotJump(n);
}

void StationSession::DeviceLeft(int, const std::string& code) {
    // Said by the state until the device is back (no box: a box would hold
    // the watch that takes it back); the read step's code for support.
    statusText_ = code;
    // Puts the first attempt to reconnect a full interval after the loss.
    lastLook_ = Clock::now();
    Notify(SessionChange::kLink | SessionChange::kPhase);
}

void StationSession::SettingsAccepted() {
    // Stored at once, so a crash keeps what the dialog found and was told;
    // a failure is said once, and the exit stores again.
    std::string failure;
    settingsStored_ = doc_.StoreSettingsQuietly(failure);
    if (settingsStored_) {
        // After a success the next failure is said again.
        settingsFailureSaid_ = false;
    } else if (!settingsFailureSaid_) {
        settingsFailureSaid_ = true;
        // A box's lines on one status line.
        std::string line;
        for (const char c : failure) {
            // The carriage return is dropped and the line feed becomes a space, so "a\r\nb" reads
            // "a b".
            if (c == '\n') line += ' ';
            if (c != '\r' && c != '\n') line += c;
        }
        News(line);
    }
    // Told after a failed store as well, since the settings in memory have been accepted either
    // way.
    Notify(SessionChange::kSettings);
}

}  // namespace brumo
