// SPDX-License-Identifier: GPL-3.0-or-later
// The one form of every error text of the system: "Error No. [%d] : %s" for
// a code of its own, "Error No. [%d] : GetLastError" for an operating-system
// error number.
#pragma once

#include <cstdint>
#include <string>

namespace brumo {

class ErrorNumberText {
public:
    static std::string Own(int32_t code, const char* message);
    static std::string System(int32_t code);
    // The operating system's own words for an errno, in the user's locale
    // (LC_MESSAGES from the environment); empty for 0. Also the station's
    // own reasons beside errno's (RegularFile::kNotRegular).
    static std::string Reason(int errnum);
    // The one text of a file the station could not write: the path and
    // the reason (`errnum`'s words, or `reason` as given).
    static std::string WriteFailure(const std::string& path, int errnum);
    static std::string WriteFailure(const std::string& path, const std::string& reason);
};

}  // namespace brumo
