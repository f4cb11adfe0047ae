// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TestingDay.h"

#include <algorithm>
#include <map>

#include "platform/TextCatalog.h"
#include "session/ResultFileTexts.h"
#include "session/StationSession.h"

namespace brumo {
namespace {

// The series of the athlete on the mat, on the roster's terms.
bool Theirs(const ResultSet& series, const RosterAthlete* athlete) {
    // With nobody on the mat the answer is false, so Board and LastValue need no null check of
    // their own. Only the subject number is compared, not the name or the session.
    return athlete != nullptr && series.subjectNumber == athlete->subject;
}

}  // namespace

// Rows follow the roster: name and absence come from there, the values from entries_, and an
// athlete without an entry gets a row with no values. If a subject had two entries, emplace would
// keep the first.
std::vector<BoardRow> TestingDay::Board() const {
    std::map<uint32_t, const BoardEntry*> known;
    for (const BoardEntry& e : entries_) known.emplace(e.subject, &e);
    std::vector<BoardEntry> entries;
    const RosterAthlete* onMat = roster_.OnTheMat();
    const ResultSet& live = session_.Series();
    for (const RosterAthlete& a : roster_.Athletes()) {
        BoardEntry e;
        if (auto at = known.find(a.subject); at != known.end()) e = *at->second;
        e.subject = a.subject;
        e.name = a.name;
        e.absent = a.absent;
        // Live jumps are added only while unsaved. Once they are saved, Refresh puts them in
        // entries_, and adding them here as well would count them twice.
        if (&a == onMat && Theirs(live, onMat) && session_.Controller().UnsavedJumps()) {
            const std::vector<double> now = SessionBoard::Values(live, plan_.type);
            e.values.insert(e.values.end(), now.begin(), now.end());
        }
        entries.push_back(std::move(e));
    }
    return SessionBoard::Of(entries);
}

// Unlike Board, this does not ask whether the jumps are unsaved: a saved series still on the
// screen gives its last value. Empty when the series is another subject's or has no values yet.
std::optional<double> TestingDay::LastValue() const {
    const ResultSet& live = session_.Series();
    if (!Theirs(live, roster_.OnTheMat())) return std::nullopt;
    const std::vector<double> now = SessionBoard::Values(live, plan_.type);
    if (now.empty()) return std::nullopt;
    return now.back();
}

// What can fail comes first, on locals, so a false return leaves the members and the session as
// they were. With a null store `error` is not filled in.
bool TestingDay::Open(std::unique_ptr<TestingDayStore> store, const TestingDayPlan& plan,
                      uint32_t onMat, std::string& error) {
    std::vector<BoardEntry> entries;
    if (store == nullptr || !store->Entries(entries, error)) return false;
    std::vector<RosterAthlete> athletes;
    for (const BoardEntry& e : entries) {
        RosterAthlete a;
        a.subject = e.subject;
        a.name = e.name;
        a.absent = e.absent;
        if (KnownAthlete known; store->Athlete(e.subject, known)) {
            a.weightKg = known.weightKg;
            // A next trial of 0 becomes 1. An athlete the store does not know keeps the defaults
            // of RosterAthlete.
            a.nextTrial = std::max<uint32_t>(known.nextTrial, 1);
        }
        athletes.push_back(std::move(a));
    }
    store_ = std::move(store);
    plan_ = plan;
    session_.KeepSettingsSubject(true);
    entries_ = std::move(entries);
    roster_ = Roster(std::move(athletes), plan.seriesSize);
    session_.SetTestingSession(plan.id);
    session_.SetJumpType(plan.type);
    // A start after a crash: the journal's series is the athlete's on the
    // mat, to be finished.
    const bool resumed = onMat != 0 && session_.Series().subjectNumber == onMat &&
                         session_.Document().TestingSessionId() == plan.id && roster_.GoTo(onMat);
    // GoTo is the last condition of `resumed`, so the roster moves only when series and session
    // both match. With `onMat` 7 but a series of subject 5, the roster starts with Next instead.
    if (!resumed && roster_.Next()) Begin();
    Changed();
    return true;
}

// Ending is a move without a step: unsaved jumps are filed first, and the day closes only once
// that succeeded. If the move is refused or the write fails, the day stays open and `done` is not
// called.
void TestingDay::End(std::function<void(const std::vector<BoardRow>& board)> done) {
    MoveOn({}, [this, done = std::move(done)] {
        // Taken before the roster and the entries are cleared, since Board reads both.
        const std::vector<BoardRow> board = Board();
        store_.reset();
        session_.KeepSettingsSubject(false);
        roster_ = Roster();
        entries_.clear();
        session_.SetTestingSession(std::string());
        Changed();
        if (done) done(board);
    });
}

void TestingDay::Next() {
    MoveOn([](Roster& r) { return r.Next(); });
}

void TestingDay::Previous() {
    MoveOn([](Roster& r) { return r.Previous(); });
}

// True means the move was asked for, not that it has happened: MoveOn may refuse it or carry it
// out only after a file is written.
bool TestingDay::GoTo(uint32_t subject, std::string& error) {
    if (!Active()) return false;
    if (roster_.Find(subject)) {
        MoveOn([subject](Roster& r) { return r.GoTo(subject); });
        return true;
    }
    KnownAthlete known;
    BoardEntry entry;
    if (!store_->WalkIn(subject, known, entry, error)) {
        if (error.empty()) {
            error = TextCatalog::Arg(Tr("TestingDay", "番号 %1 の選手はライブラリにありません。"),
                                     std::to_string(subject));
        }
        return false;
    }
    // Kept here so that Refresh can carry the walk-in along until the library lists them.
    entries_.push_back(std::move(entry));
    RosterAthlete walkIn;
    walkIn.subject = subject;
    walkIn.name = known.name;
    walkIn.weightKg = known.weightKg;
    walkIn.nextTrial = std::max<uint32_t>(known.nextTrial, 1);
    // The athlete is captured by value because the step may run after GoTo has returned.
    MoveOn([walkIn](Roster& r) {
        r.Add(walkIn);
        return true;
    });
    return true;
}

// Saving() is checked before the store is touched, since MoveOn would turn the move down only
// after the absence had been stored.
void TestingDay::MarkAbsent() {
    const RosterAthlete* onMat = roster_.OnTheMat();
    if (!Active() || onMat == nullptr || Saving()) return;
    const uint32_t subject = onMat->subject;
    if (std::string error; !store_->SetAbsent(subject, true, error)) {
        session_.SayFailure(error);
        return;
    }
    MoveOn([subject](Roster& r) {
        if (auto at = r.Find(subject)) r.SetAbsent(*at, true);
        // When no one follows in the roster, the step goes back instead.
        return r.Next() || r.Previous();
    });
}

// The one gate for leaving an athlete. The step is refused with news, run at once through Saved,
// or carried through Write until the file is on disk. A refused step is dropped, not queued.
void TestingDay::MoveOn(Step step, std::function<void()> done) {
    if (!Active()) return;
    if (Saving()) {
        session_.SayNews(Tr("TestingDay", "前の選手の計測結果を保存しています。"));
        return;
    }
    const ResultSet& live = session_.Series();
    MeasurementController& controller = session_.Controller();
    // Instants come in pairs, so an odd count, say 5, is two whole pairs and a flight still open.
    if (live.instants.size() % 2 == 1) {
        session_.SayNews(Tr("TestingDay", "跳躍の途中です。着地してから次へ進んでください。"));
        return;
    }
    if (!controller.UnsavedJumps()) {
        // A jump count of 0 tells Saved that nothing was written: it skips the bookkeeping of a
        // save but still refreshes, steps and calls `done`.
        Saved(WrittenFile{true, {}, {}}, SeriesTerms{}, 0, 0, {}, std::move(step), std::move(done));
        return;
    }
    // Nothing lands while the file is written (a jump that does is in the
    // series, which is then written again).
    controller.Disarm();
    Write(session_.Folders().Folder() + "/" + ResultFileTexts::AthleteFolderName(live),
          ResultFileTexts::ProposedFileName(live), false, std::move(step), std::move(done));
    Changed();
}

void TestingDay::Saved(const WrittenFile& written, const SeriesTerms& terms, uint32_t jumps,
                       uint32_t trial, std::vector<double> values, Step step,
                       std::function<void()> done) {
    if (!Active()) return;
    MeasurementController& controller = session_.Controller();
    // Step and `done` are dropped here; the next move tries the save again.
    if (!written.ok) {
        // The athlete stays on the mat with their jumps; the operator reads why.
        session_.SayFailure(written.failure);
        Changed();
        return;
    }
    if (jumps > 0) {
        if (!controller.SeriesWritten(written.path, terms, jumps)) {
            // A jump landed while the file was written: the same file again.
            const size_t slash = written.path.rfind('/');
            // With 4 jumps written and a fifth landed meanwhile, Write takes terms, count and
            // values anew and files all 5. Replacing keeps it to one file.
            Write(written.path.substr(0, slash), written.path.substr(slash + 1), true,
                  std::move(step), std::move(done));
            return;
        }
        roster_.Saved(trial);
        session_.SayNews(TextCatalog::Arg(Tr("TestingDay", "保存しました: %1"), written.path));
    }
    // The board and the next trials as the library has them now: another
    // station of the same session may have measured since.
    Refresh(roster_.OnTheMat() != nullptr && jumps > 0 ? roster_.OnTheMat()->subject : 0, values);
    if (step) {
        // Begin also runs when the step met the roster's end. If it refuses, the old roster comes
        // back, so the mat still matches the series shown.
        const Roster before = roster_;
        if (!step(roster_)) session_.SayNews(Tr("TestingDay", "名簿の端です。"));
        if (!Begin()) roster_ = before;
    }
    Changed();
    if (done) done();
}

void TestingDay::Write(std::string folder, std::string name, bool replace, Step step,
                       std::function<void()> done) {
    // The series as it is now: what the file holds and what is recorded
    // once it is written.
    const ResultSet& live = session_.Series();
    const SeriesTerms terms = session_.Controller().Terms();
    const uint32_t jumps = live.GetJumpCount();
    const uint32_t trial = live.trialNumber;
    std::vector<double> values = SessionBoard::Values(live, plan_.type);
    saving_ = true;
    session_.WriteAway(
        live, std::move(folder), std::move(name), replace,
        [this, terms, jumps, trial, values = std::move(values), step = std::move(step),
         done = std::move(done)](const WrittenFile& written) mutable {
            // Cleared before Saved, which may call Write again and set it anew.
            saving_ = false;
            Saved(written, terms, jumps, trial, std::move(values), std::move(step),
                  std::move(done));
        });
}

// A `savedSubject` of 0 means nothing was just saved.
void TestingDay::Refresh(uint32_t savedSubject, const std::vector<double>& saved) {
    std::vector<BoardEntry> fresh;
    std::string error;
    const bool read = store_->Entries(fresh, error);
    if (!read) fresh = entries_;
    // A walk-in without a series yet is not in the library's session.
    for (const BoardEntry& e : entries_) {
        if (std::none_of(fresh.begin(), fresh.end(),
                         [&](const BoardEntry& f) { return f.subject == e.subject; })) {
            fresh.push_back(e);
        }
    }
    for (BoardEntry& e : fresh) {
        if (e.subject != savedSubject) continue;
        // A series the library could not record yet (it waits in the
        // pending list) still counts on this station's board.
        const auto before =
            std::find_if(entries_.begin(), entries_.end(),
                         [&](const BoardEntry& o) { return o.subject == e.subject; });
        // With 6 values before and 3 just saved, a library listing 9 is left alone; one still
        // listing 6 gets the 3 appended.
        const size_t had = before == entries_.end() ? 0 : before->values.size();
        if (!read || e.values.size() < had + saved.size()) {
            e.values.insert(e.values.end(), saved.begin(), saved.end());
        }
    }
    entries_ = std::move(fresh);
    // Without a fresh reading the roster's next trials stay as they are.
    if (!read) return;
    for (const RosterAthlete& a : roster_.Athletes()) {
        if (KnownAthlete known; store_->Athlete(a.subject, known))
            roster_.Known(a.subject, known.nextTrial);
    }
}

// False when the mat is empty or the controller refuses the new subject; Saved then undoes the
// move.
bool TestingDay::Begin() {
    if (roster_.OnTheMat() == nullptr) return false;
    MeasurementController& controller = session_.Controller();
    session_.SetTestingSession(plan_.id);
    if (!controller.BeginSubject(roster_.Conditions(session_.Settings()))) return false;
    // Arming by itself: the athlete's first jump needs no key either.
    if (session_.Arming().On() && controller.State() == ControllerState::kPrepared &&
        controller.IsCommandEnabled(Command::kNext)) {
        controller.OnNext();
    }
    return true;
}

void TestingDay::Changed() {
    session_.Changed(SessionChange::kTestingDay);
}

}  // namespace brumo
