// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InterfaceLanguages.h"

#include <algorithm>
#include <cstdlib>

namespace brumo {

namespace {

// Turns the locale variables into an ordered list of language codes. FromProcess() only collects
// the pointers; Preferred() decides from that struct alone, so it works on any environment handed
// to it. An unset and an empty variable count the same.
bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

// "en_US.UTF-8@euro" -> "en"; lower case, letters only.
std::string LanguageOf(const std::string& locale) {
    // Stops at the first byte that is not an ASCII letter: "pt_BR" gives "pt", and a name starting
    // with another byte gives "", which Add() ignores.
    std::string language;
    for (char c : locale) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') break;
        language += c;
    }
    return language;
}

void Add(std::vector<std::string>& list, const std::string& language) {
    if (!language.empty() && std::find(list.begin(), list.end(), language) == list.end()) {
        list.push_back(language);
    }
}

}  // namespace

InterfaceLanguages::Environment InterfaceLanguages::FromProcess() {
    // The pointers belong to the environment, so a later setenv or putenv can make them stale.
    return {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
            std::getenv("LANGUAGE")};
}

std::vector<std::string> InterfaceLanguages::Preferred(const Environment& environment) {
    const char* locale = Set(environment.lcAll)        ? environment.lcAll
                         : Set(environment.lcMessages) ? environment.lcMessages
                         : Set(environment.lang)       ? environment.lang
                                                       : "C";
    const std::string name = locale;
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return {};
    std::vector<std::string> list;
    if (Set(environment.language)) {
        const std::string languages = environment.language;
        size_t start = 0;
        // With "de:en" the pieces start at 0 and 3; then `start` becomes 6, past the size of 5,
        // and the loop ends.
        while (start <= languages.size()) {
            size_t end = languages.find(':', start);
            if (end == std::string::npos) end = languages.size();
            Add(list, LanguageOf(languages.substr(start, end - start)));
            start = end + 1;
        }
    }
    // Comes last, and Add() keeps the earlier place of a repeat: "de:en" with locale en_US stays
    // de, en.
    Add(list, LanguageOf(name));
    return list;
}

}  // namespace brumo
