// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryLocation.h"

#include <cstdlib>

#include "library/AthleteLibrary.h"

namespace brumo {

// Returns the first source that is not empty. An environment variable set to an empty string
// counts as not set, and the last fallback joins folder and file name without adding a separator.
QString LibraryLocation::Resolve(const QString& option, const QString& profile,
                                 const QString& dataFolder) {
    if (!option.isEmpty()) return option;
    if (const char* env = std::getenv(kEnvironment); env != nullptr && env[0] != '\0') {
        return QString::fromLocal8Bit(env);
    }
    if (!profile.isEmpty()) return profile;
    return dataFolder + QString::fromLatin1(AthleteLibrary::kFileName);
}

}  // namespace brumo
