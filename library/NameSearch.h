// SPDX-License-Identifier: GPL-3.0-or-later
// Finding an athlete as people type a name: case, accents, punctuation and
// spaces do not count ("zoe", "obrien" find Zoë O'Brien), nor do the width
// of a character or katakana against hiragana ("ｻﾄｳ", "サトウ", "さとう" find
// 佐藤 whose reading is stored). The history window and the command line
// ask the same rule.
#pragma once

#include <QString>

#include "library/AthleteLibrary.h"

namespace brumo {

class NameSearch {
public:
    // A text as it is compared.
    static QString Folded(const QString& text);
    // What an athlete is found by: number, name and reading, folded, on
    // lines of their own so that a search never spans two of them.
    static QString Key(const AthleteRow& athlete);
    // Whether `typed` finds the athlete (an empty search finds everyone).
    static bool Finds(const AthleteRow& athlete, const QString& typed);
};

}  // namespace brumo
