// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SubjectRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumo {
namespace {

// The dialog and the command line ask the same rules; only the bounds differ.
TEST(SubjectRules, TheDialogAndTheCommandLineDifferOnlyInTheirBounds) {
    constexpr SubjectRules dialog = SubjectRules::Dialog();
    constexpr SubjectRules cli = SubjectRules::CommandLine();
    // The jump rows sit on both sides of each limit: 10 passes and 11 fails for the dialog, 10000
    // passes and 10001 fails for the command line.
    struct Case {
        int64_t jumps;
        bool dialogOk, cliOk;
    } const jumps[] = {{0, false, false}, {1, true, true}, {10, true, true},
                       {11, false, true}, {10000, false, true}, {10001, false, false}};
    for (const Case& c : jumps) {
        EXPECT_EQ(dialog.JumpsOk(c.jumps), c.dialogOk) << c.jumps;
        EXPECT_EQ(cli.JumpsOk(c.jumps), c.cliOk) << c.jumps;
    }
    // For weights the dialog is the wider one: it takes 0.0005 and 6500, which the command line
    // refuses. NaN compares false with everything, so a rule that only rejects values outside its
    // range would let it through.
    struct Weight {
        double kg;
        bool dialogOk, cliOk;
    } const weights[] = {{0.0, false, false},   {-1.0, false, false}, {0.0005, true, false},
                         {65.0, true, true},    {1000.0, true, true}, {6500.0, true, false},
                         {std::nan(""), false, false}};
    for (const Weight& w : weights) {
        EXPECT_EQ(dialog.WeightOk(w.kg), w.dialogOk) << w.kg;
        EXPECT_EQ(cli.WeightOk(w.kg), w.cliOk) << w.kg;
    }
}

TEST(SubjectRules, ANameIsOneLineOfSomething) {
    // The ë is encoded in bytes above 0x7F, which must not be mistaken for control characters.
    EXPECT_TRUE(SubjectRules::NameOk("Zoë O'Brien"));
    EXPECT_FALSE(SubjectRules::NameOk(""));
    EXPECT_FALSE(SubjectRules::NameOk("a\nb"));
    // 0x7F (DEL) is a control character although it lies above the printable ones.
    EXPECT_FALSE(SubjectRules::NameOk("a\x7F"));
    EXPECT_FALSE(SubjectRules::NumberOk(0));
    EXPECT_TRUE(SubjectRules::NumberOk(0xFFFFFFFFll));
    EXPECT_FALSE(SubjectRules::NumberOk(0x100000000ll));
    // The ll suffix makes the sum at least 64 bits wide, one past the limit.
    EXPECT_FALSE(SubjectRules::UnweightOk(kUnweightCancelMsMax + 1ll));
}

}  // namespace
}  // namespace brumo
