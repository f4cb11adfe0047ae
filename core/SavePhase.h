// SPDX-License-Identifier: GPL-3.0-or-later
// Where the current series stands with its result file: the one answer to
// "does a finished result wait to be saved?" (the save command's default,
// the question before a new series) and "would replacing it lose a jump?".
// A phase changes only by the named events; the table of every change is in
// SavePhase.cpp and drawn in docs/architecture.md.
#pragma once

#include <cstdint>

namespace brumo {

class SavePhase {
public:
    enum class Phase : uint8_t {
        // Being measured; its jumps (if any) are in no result file.
        kMeasuring,
        // Finished (all its jumps, a device time-out, a link failure): the
        // result waits to be saved and is in no file.
        kFinished,
        // Read from a result file or filed away while finished: offered to
        // save, and replacing it loses nothing.
        kInFile,
        // Being measured, its jumps in a result file (filed away, about to
        // be replaced by a new series).
        kFiledOpen,
    };
    enum class Event : uint8_t {
        kBegin,    // a new, empty series (a finished result stays waiting)
        kChanged,  // its instants changed (a take-off, a landing, a redo)
        kFinish,   // complete, timed out, the link lost, or loaded
        kReopen,   // measured on (Enter after a finish, a redo below complete)
        kFiled,    // written to a result file (saved, filed away, loaded)
    };

    SavePhase() = default;
    Phase Now() const { return phase_; }
    void On(Event event);
    void Begin() { On(Event::kBegin); }
    void Changed() { On(Event::kChanged); }
    void Finish() { On(Event::kFinish); }
    void Reopen() { On(Event::kReopen); }
    void Filed() { On(Event::kFiled); }

    // True while no finished result waits to be saved.
    bool ResultSaved() const { return phase_ == Phase::kMeasuring || phase_ == Phase::kFiledOpen; }
    // The series as it is now is in a result file.
    bool InFile() const { return phase_ == Phase::kInFile || phase_ == Phase::kFiledOpen; }
    // Replacing a series of `jumps` jumps loses some unless they are in a
    // file: the window's questions, the command line and the journal's
    // recovery offer all ask this.
    static bool WouldLoseJumps(uint32_t jumps, bool inFile) { return jumps >= 1 && !inFile; }
    // The phase's name, for the architecture's table and diagnostics.
    static const char* Name(Phase phase);

private:
    Phase phase_ = Phase::kMeasuring;
};

}  // namespace brumo
