// SPDX-License-Identifier: GPL-3.0-or-later
// Power from a jump's height and the subject's body mass, by one of the
// published estimates a coach chooses (none by default: every power value
// is 0, as the station has always shown). Heights in metres, mass in kg,
// power in watts.
#pragma once

#include <string_view>

namespace brumo {

enum class PowerFormula {
    kNone,
    kSayersCmj,  // Sayers, countermovement jump
    kSayersSj,   // Sayers, squat jump
    kHarman,
    kLewis,
};

class PowerFormulas {
public:
    // The watts of a jump; false (and 0) with no formula, or with a formula
    // and no body mass to put in it.
    static bool Watts(PowerFormula formula, double heightMetres, double massKg, double& watts);
    // The command line's names: none, sayers-cmj, sayers-sj, harman, lewis.
    static std::string_view Name(PowerFormula formula);
    static bool FromName(std::string_view name, PowerFormula& formula);
    // What a coach reads ("Sayers (反動あり)"), in the station's Japanese:
    // translated in the context "PowerFormula".
    static const char* Title(PowerFormula formula);
};

}  // namespace brumo
