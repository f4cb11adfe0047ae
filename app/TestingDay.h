// SPDX-License-Identifier: GPL-3.0-or-later
// The window's testing day: a session of the library open on the roster,
// the athlete on the mat measured in the session's series, and the board
// of the day kept as jumps land. Moving on saves the series of the athlete
// on the mat (off the interface thread, to the proposed name in the
// athlete's folder) and records it in the library; a failed save keeps the
// athlete on the mat and is said. The roster's rule is core's Roster; the
// board's is SessionBoard. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <vector>

#include "app/BackgroundSave.h"
#include "core/Roster.h"
#include "core/SessionBoard.h"
#include "library/AthleteLibrary.h"
#include "library/TestingSessions.h"
#include "session/StationSession.h"

namespace brumo {

class TestingDay {
    Q_DECLARE_TR_FUNCTIONS(TestingDay)

public:
    TestingDay(StationSession& session, QObject* context) : session_(session), save_(context) {}

    // The roster, the board or the athlete on the mat changed.
    std::function<void()> changed;
    // A line for the status bar; a failed save's text (a box).
    std::function<void(const QString&)> news;
    std::function<void(const std::string&)> failed;
    // Where result files go (the athletes' folders are made in it).
    std::function<std::string()> resultFolder;

    bool Active() const { return library_ != nullptr; }
    const TestingSession& Session() const { return testing_; }
    const Roster& Athletes() const { return roster_; }
    // A series is being written: the roster waits.
    bool Saving() const { return save_.Busy(); }
    // The board of the day, the athlete on the mat's jumps of now counted.
    std::vector<BoardRow> Board() const;
    // The last value of the athlete on the mat (a height in cm or an RJ
    // index), none before their first jump.
    std::optional<double> LastValue() const;

    // Opens `session` from `library` (which stays open while the day is):
    // the roster, each athlete's day so far and baseline. The athlete
    // `onMat` is on the mat when listed and the station's series is theirs
    // already (a start after a crash: the journal's jumps kept), else the
    // first present one. False (with why) when the library cannot be read.
    bool Open(AthleteLibrary& library, const TestingSession& session, uint32_t onMat,
              QString& error);
    // Ends the day: the athlete on the mat's series saved first; `done`
    // runs once it is (not when the save failed).
    void End(std::function<void()> done);

    // PageDown / PageUp: the next / previous present athlete.
    void Next();
    void Previous();
    // Ctrl+G: the athlete `subject` on the mat, a walk-in the library knows
    // added; false (with why) for a number the library does not know.
    bool GoTo(uint32_t subject, QString& error);
    // Delete: the athlete on the mat marked absent (kept in the library),
    // and the next present one on the mat.
    void MarkAbsent();
    // A jump landed (or was redone): the board follows.
    void SeriesChanged() {
        if (changed) changed();
    }

private:
    // Saves the series of the athlete on the mat when it holds unsaved
    // jumps, then `step` moves the roster and the next series begins.
    void MoveOn(std::function<bool(Roster&)> step, std::function<void()> done = {});
    // Writes the series on the mat as `name` in `folder` (the same file
    // again when `replace`), off this thread; Saved follows.
    void Write(std::string folder, std::string name, bool replace, std::function<bool(Roster&)> step,
               std::function<void()> done);
    // The write ended (`jumps` 0: nothing had to be written): the series
    // recorded as saved, its `values` on the board and the athlete's next
    // trial after `trial`, then the step.
    void Saved(const BackgroundSave::Outcome& outcome, const SeriesTerms& terms, uint32_t jumps,
               uint32_t trial, std::vector<double> values, std::function<bool(Roster&)> step,
               std::function<void()> done);
    // The athlete on the mat's series begins (the session's terms, the
    // device armed when the station arms by itself).
    bool Begin();
    // The board's entries and the roster's next trials read again from the
    // library; `saved` (the values of `savedSubject`'s series just saved)
    // counts even while the library has not recorded it.
    void Refresh(uint32_t savedSubject, const std::vector<double>& saved);
    void Say(const QString& text) {
        if (news) news(text);
    }

    StationSession& session_;
    AthleteLibrary* library_ = nullptr;
    TestingSession testing_;
    Roster roster_;
    std::vector<BoardEntry> entries_;  // the roster's, in its order; saved jumps only
    BackgroundSave save_;
};

}  // namespace brumo
