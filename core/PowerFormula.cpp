// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PowerFormula.h"

#include <cmath>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Estimates jump power from height and body mass, and ties each formula to its command-line name
// and its title. Name, Title and FromName search one table, so a new formula needs an entry there
// as well as a case in Watts. The first entry must stay kNone, because Title falls back to it.
struct Entry {
    PowerFormula formula;
    std::string_view name;
    const char* title;
};
constexpr Entry kEntries[] = {
    {PowerFormula::kNone, "none", BRUMO_TR_NOOP("PowerFormula", "なし")},
    {PowerFormula::kSayersCmj, "sayers-cmj", BRUMO_TR_NOOP("PowerFormula", "Sayers (反動あり)")},
    {PowerFormula::kSayersSj, "sayers-sj",
     BRUMO_TR_NOOP("PowerFormula", "Sayers (スクワット ジャンプ)")},
    {PowerFormula::kHarman, "harman", BRUMO_TR_NOOP("PowerFormula", "Harman")},
    {PowerFormula::kLewis, "lewis", BRUMO_TR_NOOP("PowerFormula", "Lewis")},
};

}  // namespace

bool PowerFormulas::Watts(PowerFormula formula, double heightMetres, double massKg, double& watts) {
    watts = 0.0;
    // Written as a negated comparison so that a NaN mass is refused along with zero and negative
    // ones.
    if (formula == PowerFormula::kNone || !(massKg > 0.0)) return false;
    const double cm = heightMetres * 100.0;
    switch (formula) {
        // For 0.40 m and 70 kg: 51.9 * 40 + 48.9 * 70 - 2007 = 3492 W.
        case PowerFormula::kSayersCmj: watts = 51.9 * cm + 48.9 * massKg - 2007.0; break;
        case PowerFormula::kSayersSj: watts = 60.7 * cm + 45.3 * massKg - 2055.0; break;
        case PowerFormula::kHarman: watts = 61.9 * cm + 36.0 * massKg - 1822.0; break;
        // Takes the height in metres, unlike the other formulas; the clamp keeps a negative height
        // from giving NaN.
        case PowerFormula::kLewis:
            watts = 2.21360 * 9.8 * massKg * std::sqrt(std::max(0.0, heightMetres));
            break;
        case PowerFormula::kNone: break;
    }
    return true;
}

std::string_view PowerFormulas::Name(PowerFormula formula) {
    for (const Entry& e : kEntries) {
        if (e.formula == formula) return e.name;
    }
    return "none";
}

const char* PowerFormulas::Title(PowerFormula formula) {
    for (const Entry& e : kEntries) {
        if (e.formula == formula) return e.title;
    }
    return kEntries[0].title;
}

bool PowerFormulas::FromName(std::string_view name, PowerFormula& formula) {
    for (const Entry& e : kEntries) {
        if (e.name == name) {
            formula = e.formula;
            return true;
        }
    }
    return false;
}

}  // namespace brumo
