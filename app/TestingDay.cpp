// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TestingDay.h"

#include <algorithm>
#include <map>

#include "library/SessionDay.h"
#include "session/ResultFileTexts.h"

namespace brumo {
namespace {

// The series of the athlete on the mat, on the roster's terms.
bool Theirs(const ResultSet& series, const RosterAthlete* athlete) {
    // With nobody on the mat no series is theirs. Otherwise the subject number alone decides; the
    // name plays no part.
    return athlete != nullptr && series.subjectNumber == athlete->subject;
}

}  // namespace

// Makes one entry per roster athlete, in the roster's order: saved values from entries_, name and
// absence from the roster. The live jumps go into a copy, so repeated calls do not add them to
// entries_.
std::vector<BoardRow> TestingDay::Board() const {
    std::map<uint32_t, const BoardEntry*> known;
    // emplace keeps the first entry when a subject occurs twice.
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
        // The match is by address, so OnTheMat() has to point into the athletes being walked here.
        // Once a series is saved its values reach entries_ through Refresh; without the
        // UnsavedJumps test they would then count twice. With two saved values and three unsaved
        // live ones the entry holds five, and after the save still five.
        if (&a == onMat && Theirs(live, onMat) && session_.Controller().UnsavedJumps()) {
            const std::vector<double> now = SessionBoard::Values(live, testing_.type);
            e.values.insert(e.values.end(), now.begin(), now.end());
        }
        entries.push_back(std::move(e));
    }
    return SessionBoard::Of(entries);
}

// Does not ask for unsaved jumps as Board does, so a saved series that is still the session's
// gives its last value too.
std::optional<double> TestingDay::LastValue() const {
    const ResultSet& live = session_.Series();
    if (!Theirs(live, roster_.OnTheMat())) return std::nullopt;
    const std::vector<double> now = SessionBoard::Values(live, testing_.type);
    if (now.empty()) return std::nullopt;
    return now.back();
}

bool TestingDay::Open(AthleteLibrary& library, const TestingSession& session, uint32_t onMat,
                      QString& error) {
    // Entries and athletes are gathered in locals first: when the reading fails, the members and
    // the session are as they were.
    std::vector<BoardEntry> entries;
    if (!SessionDay::Entries(library, session, entries, error)) return false;
    std::vector<RosterAthlete> athletes;
    for (const BoardEntry& e : entries) {
        RosterAthlete a;
        a.subject = e.subject;
        a.name = e.name;
        a.absent = e.absent;
        AthleteRow row;
        uint32_t next = 1;
        // An athlete who cannot be read stays on the roster with the default weight and trial. A
        // next trial of 0 is raised to 1.
        if (library.Athlete(e.subject, row, next)) {
            a.weightKg = static_cast<float>(row.weightKg);
            a.nextTrial = std::max<uint32_t>(next, 1);
        }
        athletes.push_back(std::move(a));
    }
    library_ = &library;
    testing_ = session;
    session_.KeepSettingsSubject(true);
    entries_ = std::move(entries);
    roster_ = Roster(std::move(athletes), session.seriesSize);
    session_.SetTestingSession(session.id.toStdString());
    session_.SetJumpType(session.type);
    // A start after a crash: the journal's series is the athlete's on the
    // mat, to be finished.
    const bool resumed = onMat != 0 && session_.Series().subjectNumber == onMat &&
                         session_.Document().testingSession == session.id.toStdString() &&
                         roster_.GoTo(onMat);
    // Begin would start a new series over the jumps a resumed athlete already has, so it runs only
    // when nobody was resumed. With no present athlete Next fails and the day opens with an empty
    // mat.
    if (!resumed && roster_.Next()) Begin();
    SeriesChanged();
    return true;
}

void TestingDay::End(std::function<void()> done) {
    // The empty step makes Saved leave the roster alone and begin no new series. When MoveOn
    // refuses (a save running, a jump in the air) or the save fails, this callback is not run and
    // the day stays open.
    MoveOn({}, [this, done = std::move(done)] {
        library_ = nullptr;
        session_.KeepSettingsSubject(false);
        roster_ = Roster();
        entries_.clear();
        session_.SetTestingSession(std::string());
        SeriesChanged();
        if (done) done();
    });
}

void TestingDay::Next() {
    // The step runs inside Saved, after any unsaved jumps are on disk; until then the roster keeps
    // the present athlete.
    MoveOn([](Roster& r) { return r.Next(); });
}

void TestingDay::Previous() {
    MoveOn([](Roster& r) { return r.Previous(); });
}

// True says the number is known, not that the athlete is on the mat already: MoveOn may still
// refuse, or wait for a file to be written.
bool TestingDay::GoTo(uint32_t subject, QString& error) {
    if (!Active()) return false;
    if (!roster_.Find(subject)) {
        AthleteRow row;
        uint32_t next = 1;
        if (!library_->Athlete(subject, row, next)) {
            error = tr("番号 %1 の選手はライブラリにありません。").arg(subject);
            return false;
        }
        BoardEntry entry;
        if (!SessionDay::Entry(*library_, testing_, row, entry, error)) return false;
        entries_.push_back(std::move(entry));
        RosterAthlete walkIn;
        walkIn.subject = subject;
        walkIn.name = row.name.toStdString();
        walkIn.weightKg = static_cast<float>(row.weightKg);
        walkIn.nextTrial = std::max<uint32_t>(next, 1);
        // walkIn is captured by value because the step may run after this method has returned,
        // when the write ends. Returning true keeps Saved from announcing the end of the roster.
        MoveOn([walkIn](Roster& r) {
            r.Add(walkIn);
            return true;
        });
        return true;
    }
    MoveOn([subject](Roster& r) { return r.GoTo(subject); });
    return true;
}

void TestingDay::MarkAbsent() {
    const RosterAthlete* onMat = roster_.OnTheMat();
    if (!Active() || onMat == nullptr || Saving()) return;
    const uint32_t subject = onMat->subject;
    QString error;
    // The library is told first, so a failure there leaves the roster and the mat unchanged.
    if (!TestingSessions(*library_).SetAbsent(testing_.id, subject, true, error)) {
        if (failed) failed(error.toStdString());
        return;
    }
    // The athlete is looked up again by number, since the step may run much later. Forward is
    // tried before backward: with 1, 2 and 3 present and 3 on the mat, Next fails and Previous
    // puts 2 there.
    MoveOn([subject](Roster& r) {
        if (auto at = r.Find(subject)) r.SetAbsent(*at, true);
        return r.Next() || r.Previous();
    });
}

void TestingDay::MoveOn(std::function<bool(Roster&)> step, std::function<void()> done) {
    if (!Active()) return;
    if (Saving()) {
        Say(tr("前の選手の計測結果を保存しています。"));
        return;
    }
    const ResultSet& live = session_.Series();
    MeasurementController& controller = session_.Controller();
    // Instants come in pairs, so an odd count is a jump still open: 4 are two whole jumps, 5 are
    // two and a third not landed. Saving then would cut that jump.
    if (live.instants.size() % 2 == 1) {
        Say(tr("跳躍の途中です。着地してから次へ進んでください。"));
        return;
    }
    if (!controller.UnsavedJumps()) {
        // Nothing to write: Saved runs at once on this thread, and its 0 jumps make it skip the
        // recording and go on to the refresh and the step.
        Saved(BackgroundSave::Outcome{true, {}, {}}, SeriesTerms{}, 0, 0, {}, std::move(step),
              std::move(done));
        return;
    }
    // Nothing lands while the file is written (a jump that does is in the
    // series, which is then written again).
    controller.Disarm();
    // resultFolder must be set before the first save; unlike the other callbacks it is called
    // without a test.
    Write(resultFolder() + "/" + ResultFileTexts::AthleteFolderName(live),
          ResultFileTexts::ProposedFileName(live), false, std::move(step), std::move(done));
    SeriesChanged();
}

void TestingDay::Saved(const BackgroundSave::Outcome& out, const SeriesTerms& terms, uint32_t jumps,
                       uint32_t trial, std::vector<double> values,
                       std::function<bool(Roster&)> step, std::function<void()> done) {
    if (!Active()) return;
    MeasurementController& controller = session_.Controller();
    if (!out.ok) {
        // The athlete stays on the mat with their jumps; the operator reads why.
        if (failed) failed(out.failure);
        SeriesChanged();
        return;
    }
    if (jumps > 0) {
        // The count is the one taken when the write began. A refusal sends the series to Write
        // again with the same step and done, until file and series agree.
        if (!controller.SeriesWritten(out.path, terms, jumps)) {
            // A jump landed while the file was written: the same file again.
            const size_t slash = out.path.rfind('/');
            // A path a/b/c.csv splits at its last slash into the folder a/b and the name c.csv.
            Write(out.path.substr(0, slash), out.path.substr(slash + 1), true, std::move(step), std::move(done));
            return;
        }
        // Takes the trial but no subject, so it has to come before the step changes who is on the
        // mat.
        roster_.Saved(trial);
        Say(tr("保存しました: %1").arg(QString::fromStdString(out.path)));
    }
    // The board and the next trials as the library has them now: another
    // station of the same session may have measured since.
    Refresh(roster_.OnTheMat() != nullptr && jumps > 0 ? roster_.OnTheMat()->subject : 0, values);
    if (step) {
        // The copy undoes the move when the next series cannot begin. A step that returns false
        // still reaches Begin, so the athlete who stays gets a new series.
        const Roster before = roster_;
        if (!step(roster_)) Say(tr("名簿の端です。"));
        if (!Begin()) roster_ = before;
    }
    SeriesChanged();
    if (done) done();
}

void TestingDay::Write(std::string folder, std::string name, bool replace,
                       std::function<bool(Roster&)> step, std::function<void()> done) {
    // The series as it is now: what the file holds and what is recorded
    // once it is written.
    const ResultSet& live = session_.Series();
    const SeriesTerms terms = session_.Controller().Terms();
    const uint32_t jumps = live.GetJumpCount();
    const uint32_t trial = live.trialNumber;
    std::vector<double> values = SessionBoard::Values(live, testing_.type);
    // The callback is mutable because it moves values, step and done on into Saved; it is good for
    // one call.
    save_.Start(live, std::move(folder), std::move(name), replace,
                [this, terms, jumps, trial, values = std::move(values), step = std::move(step),
                 done = std::move(done)](const BackgroundSave::Outcome& out) mutable {
                    Saved(out, terms, jumps, trial, std::move(values), std::move(step), std::move(done));
                });
}

void TestingDay::Refresh(uint32_t savedSubject, const std::vector<double>& saved) {
    std::vector<BoardEntry> fresh;
    QString error;
    const bool read = SessionDay::Entries(*library_, testing_, fresh, error);
    // Without a reading the entries held so far are the base, so the board keeps its values.
    if (!read) fresh = entries_;
    // A walk-in without a series yet is not in the library's session.
    for (const BoardEntry& e : entries_) {
        if (std::none_of(fresh.begin(), fresh.end(), [&](const BoardEntry& f) { return f.subject == e.subject; })) {
            fresh.push_back(e);
        }
    }
    for (BoardEntry& e : fresh) {
        if (e.subject != savedSubject) continue;
        // A series the library could not record yet (it waits in the
        // pending list) still counts on this station's board.
        const auto before = std::find_if(entries_.begin(), entries_.end(),
                                         [&](const BoardEntry& o) { return o.subject == e.subject; });
        const size_t had = before == entries_.end() ? 0 : before->values.size();
        // With 2 values before and 3 just saved, 5 are expected. If the library gives 5, nothing
        // is added; if it gives 2, the 3 are appended.
        if (!read || e.values.size() < had + saved.size()) e.values.insert(e.values.end(), saved.begin(), saved.end());
    }
    entries_ = std::move(fresh);
    if (!read) return;
    for (const RosterAthlete& a : roster_.Athletes()) {
        AthleteRow row;
        uint32_t next = 1;
        if (library_->Athlete(a.subject, row, next)) roster_.Known(a.subject, next);
    }
}

bool TestingDay::Begin() {
    if (roster_.OnTheMat() == nullptr) return false;
    MeasurementController& controller = session_.Controller();
    session_.SetTestingSession(testing_.id.toStdString());
    // A refusal is passed back as false, and Saved then restores the roster.
    if (!controller.BeginSubject(roster_.Conditions(session_.Settings()))) return false;
    // Arming by itself: the athlete's first jump needs no key either.
    if (session_.Arming().On() && controller.State() == ControllerState::kPrepared &&
        controller.IsCommandEnabled(Command::kNext)) {
        // Stands in for the operator's key. Where the station does not arm by itself, the series
        // has begun all the same and the result is still true.
        controller.OnNext();
    }
    return true;
}

}  // namespace brumo
