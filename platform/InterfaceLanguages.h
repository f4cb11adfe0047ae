// SPDX-License-Identifier: GPL-3.0-or-later
// Which languages the user asked for, from the environment as gettext reads
// it: the first of LC_ALL, LC_MESSAGES and LANG names the locale; the C and
// POSIX locales (or none) ask for the program's own texts and ignore
// LANGUAGE; otherwise LANGUAGE's list comes first, then the locale's language.
#pragma once

#include <string>
#include <vector>

namespace brumo {

class InterfaceLanguages {
public:
    struct Environment {
        const char* lcAll = nullptr;
        const char* lcMessages = nullptr;
        const char* lang = nullptr;
        const char* language = nullptr;
    };
    static Environment FromProcess();
    // Language codes ("en", "ja") in the user's order, without repeats;
    // empty for the program's own texts.
    static std::vector<std::string> Preferred(const Environment& environment);
};

}  // namespace brumo
