// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SavePhase.h"

namespace brumo {
namespace {

using Phase = SavePhase::Phase;
constexpr int kPhases = 4;
constexpr int kEvents = 5;

// Row: the phase now; column: the event (begin, changed, finish, reopen,
// filed); entry: the phase after it. A new series leaves a finished result
// waiting as it was: the dialog's OK begins one without saving, and the next
// Enter asks nothing (no jump is lost) and begins anew.
constexpr Phase kNext[kPhases][kEvents] = {
    /* measuring  */ {Phase::kMeasuring, Phase::kMeasuring, Phase::kFinished, Phase::kMeasuring,
                      Phase::kFiledOpen},
    /* finished   */ {Phase::kFinished, Phase::kFinished, Phase::kFinished, Phase::kMeasuring,
                      Phase::kInFile},
    /* in file    */ {Phase::kFinished, Phase::kFinished, Phase::kInFile, Phase::kFiledOpen,
                      Phase::kInFile},
    /* filed open */ {Phase::kMeasuring, Phase::kMeasuring, Phase::kInFile, Phase::kFiledOpen,
                      Phase::kFiledOpen},
};

}  // namespace

void SavePhase::On(Event event) {
    phase_ = kNext[static_cast<int>(phase_)][static_cast<int>(event)];
}

const char* SavePhase::Name(Phase phase) {
    switch (phase) {
        case Phase::kMeasuring:
            return "measuring";
        case Phase::kFinished:
            return "finished";
        case Phase::kInFile:
            return "in file";
        case Phase::kFiledOpen:
            return "filed open";
    }
    return "?";
}

}  // namespace brumo
