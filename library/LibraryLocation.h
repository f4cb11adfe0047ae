// SPDX-License-Identifier: GPL-3.0-or-later
// Which library a front end uses, by one rule for all of them: the command
// line's --library wins over BRUMO_LIBRARY, which wins over the profile's
// choice; without any, library.sqlite in the data folder.
#pragma once

#include <QString>

namespace brumo {

class LibraryLocation {
public:
    static constexpr const char* kEnvironment = "BRUMO_LIBRARY";

    // `option`: --library (empty when not given); `profile`: the window's
    // stored choice (empty when none); `dataFolder` ends in '/'.
    static QString Resolve(const QString& option, const QString& profile,
                           const QString& dataFolder);
};

}  // namespace brumo
