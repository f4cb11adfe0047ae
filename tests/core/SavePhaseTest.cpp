// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SavePhase.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

using Phase = SavePhase::Phase;
using Event = SavePhase::Event;

// Every phase is a pair of answers: does a result wait to be saved, is the
// series in a file. Each event changes exactly one of them (a new series
// and a change of the instants take it out of its file), so every entry of
// the table can be checked against that.
TEST(SavePhase, EveryEventChangesItsOneAnswerFromEveryPhase) {
    const Phase phases[] = {Phase::kMeasuring, Phase::kFinished, Phase::kInFile,
                            Phase::kFiledOpen};
    const Event events[] = {Event::kBegin, Event::kChanged, Event::kFinish, Event::kReopen,
                            Event::kFiled};
    auto reach = [](Phase target) {
        SavePhase p;
        if (target == Phase::kFinished || target == Phase::kInFile) p.Finish();
        if (target == Phase::kInFile || target == Phase::kFiledOpen) p.Filed();
        return p;
    };
    for (Phase from : phases) {
        for (Event event : events) {
            SavePhase p = reach(from);
            ASSERT_EQ(p.Now(), from) << SavePhase::Name(from);
            bool waits = !p.ResultSaved();
            bool inFile = p.InFile();
            p.On(event);
            if (event == Event::kBegin || event == Event::kChanged) inFile = false;
            if (event == Event::kFinish) waits = true;
            if (event == Event::kReopen) waits = false;
            if (event == Event::kFiled) inFile = true;
            EXPECT_EQ(!p.ResultSaved(), waits) << SavePhase::Name(from) << " event "
                                              << static_cast<int>(event);
            EXPECT_EQ(p.InFile(), inFile) << SavePhase::Name(from) << " event "
                                          << static_cast<int>(event);
        }
    }
}

TEST(SavePhase, OnlyJumpsInNoFileAreLost) {
    EXPECT_FALSE(SavePhase::WouldLoseJumps(0, false));
    EXPECT_TRUE(SavePhase::WouldLoseJumps(1, false));
    EXPECT_FALSE(SavePhase::WouldLoseJumps(5, true));
}

}  // namespace
}  // namespace brumo
