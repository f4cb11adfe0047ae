// SPDX-License-Identifier: GPL-3.0-or-later
// The application looks 210..218 (the profile value "ApplicationLook"):
// each is Qt's Fusion style with a palette of its own, every one legible;
// and the toolbar's images, drawn in the look's text colour.
#pragma once

#include <QColor>
#include <QIcon>

#include "measuring/CommandId.h"

namespace brumo {

// The numbers are what the profile value "ApplicationLook" holds.
enum class Look : int {
    kFusion210 = 210,
    kLightGrey = 211,
    kFusion212 = 212,
    kBeige = 213,
    kFusion = 214,  // the first start's
    kBlue = 215,
    kDark = 216,
    kSilver = 217,
    kAqua = 218,
};

class ApplicationLooks {
public:
    static constexpr Look kFirst = Look::kFusion210;
    static constexpr Look kLast = Look::kAqua;

    // A profile's value as a look; anything outside the looks is the first
    // start's.
    static Look FromProfile(int value);
    // Sets the style and the palette of `look` for the whole application.
    static void Apply(Look look);
    // The toolbar image of `command` (conditions, save, version), 16 x 16.
    static QIcon ToolIcon(Command command, const QColor& ink);
};

}  // namespace brumo
