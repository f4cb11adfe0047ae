// SPDX-License-Identifier: GPL-3.0-or-later
// A testing day, the same for every front end: a session of the library open
// on the roster, the athlete on the mat measured in the station's series,
// and the board of the day kept as jumps land. Moving on saves the series of
// the athlete on the mat (off the owning thread, to the proposed name in the
// athlete's folder) and records it; a failed save keeps the athlete on the
// mat and is said. The roster's rule is core's Roster, the board's is
// SessionBoard, the library is reached through a TestingDayStore. Part of
// the station session; owning thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ResultSet.h"
#include "core/Roster.h"
#include "core/SeriesFiling.h"
#include "core/SessionBoard.h"
#include "core/TestingDayStore.h"

namespace brumo {

class StationSession;
struct WrittenFile;

class TestingDay {
public:
    explicit TestingDay(StationSession& session) : session_(session) {}

    bool Active() const { return store_ != nullptr; }
    const TestingDayPlan& Plan() const { return plan_; }
    const Roster& Athletes() const { return roster_; }
    // A series is being written: the roster waits.
    bool Saving() const { return saving_; }
    // The board of the day, the athlete on the mat's jumps of now counted.
    std::vector<BoardRow> Board() const;
    // The last value of the athlete on the mat (a height in cm or an RJ
    // index), none before their first jump.
    std::optional<double> LastValue() const;

    // Opens `plan` from `store` (kept while the day is): the roster, each
    // athlete's day so far and baseline. The athlete `onMat` is on the mat
    // when listed and the station's series is theirs already (a start after
    // a crash: the journal's jumps kept), else the first present one. False
    // (with why) when the library cannot be read.
    bool Open(std::unique_ptr<TestingDayStore> store, const TestingDayPlan& plan, uint32_t onMat,
              std::string& error);
    // Ends the day: the athlete on the mat's series saved first; `done`
    // runs once it is, with the day's last board (not when the save failed).
    void End(std::function<void(const std::vector<BoardRow>& board)> done);

    // The next / previous present athlete.
    void Next();
    void Previous();
    // The athlete `subject` on the mat, a walk-in the library knows added;
    // false (with why) for a number the library does not know.
    bool GoTo(uint32_t subject, std::string& error);
    // The athlete on the mat marked absent (kept in the library), and the
    // next present one on the mat.
    void MarkAbsent();

private:
    using Step = std::function<bool(Roster&)>;
    // Saves the series of the athlete on the mat when it holds unsaved
    // jumps, then `step` moves the roster and the next series begins.
    void MoveOn(Step step, std::function<void()> done = {});
    // Writes the series on the mat as `name` in `folder` (the same file
    // again when `replace`), off this thread; Saved follows.
    void Write(std::string folder, std::string name, bool replace, Step step,
               std::function<void()> done);
    // The write ended (`jumps` 0: nothing had to be written): the series
    // recorded as saved, its `values` on the board and the athlete's next
    // trial after `trial`, then the step.
    void Saved(const WrittenFile& written, const SeriesTerms& terms, uint32_t jumps, uint32_t trial,
               std::vector<double> values, Step step, std::function<void()> done);
    // The athlete on the mat's series begins (the session's terms, the
    // device armed when the station arms by itself).
    bool Begin();
    // The board's entries and the roster's next trials read again from the
    // library; `saved` (the values of `savedSubject`'s series just saved)
    // counts even while the library has not recorded it.
    void Refresh(uint32_t savedSubject, const std::vector<double>& saved);
    void Changed();

    StationSession& session_;
    std::unique_ptr<TestingDayStore> store_;
    TestingDayPlan plan_;
    Roster roster_;
    std::vector<BoardEntry> entries_;  // the roster's, in its order; saved jumps only
    bool saving_ = false;
};

}  // namespace brumo
