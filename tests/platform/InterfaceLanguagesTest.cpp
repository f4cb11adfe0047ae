// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InterfaceLanguages.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

// Checks how the locale variables become an ordered list of language codes. Each case passes an
// Environment of plain strings to Preferred, so the process's own variables play no part in the
// expected result.
struct Case {
    const char* name;
    InterfaceLanguages::Environment environment;
    std::vector<std::string> expected;
};

TEST(InterfaceLanguages, TheEnvironmentAsGettextReadsIt) {
    using V = std::vector<std::string>;
    // The four values stand in the order LC_ALL, LC_MESSAGES, LANG, LANGUAGE. The first of the
    // leading three that is set and not empty picks the locale; if that is C or POSIX, the list is
    // empty even with LANGUAGE set. Otherwise "fr_FR:en::de" gives fr, en, de: territories are cut
    // and the empty entry is skipped.
    const Case cases[] = {
        {"nothing set", {}, V{}},
        {"C", {nullptr, nullptr, "C", nullptr}, V{}},
        {"C.UTF-8", {nullptr, nullptr, "C.UTF-8", nullptr}, V{}},
        {"POSIX", {nullptr, nullptr, "POSIX", nullptr}, V{}},
        {"C ignores LANGUAGE", {nullptr, nullptr, "C.UTF-8", "en"}, V{}},
        {"empty values count as unset", {"", "", "", ""}, V{}},
        {"Japanese", {nullptr, nullptr, "ja_JP.UTF-8", nullptr}, V{"ja"}},
        {"English", {nullptr, nullptr, "en_US.UTF-8", nullptr}, V{"en"}},
        {"English with LANGUAGE", {nullptr, nullptr, "en_US.UTF-8", "en"}, V{"en"}},
        {"modifier and upper case", {nullptr, nullptr, "DE_de.ISO-8859-15@euro", nullptr}, V{"de"}},
        {"LANGUAGE's list first", {nullptr, nullptr, "de_DE.UTF-8", "fr_FR:en::de"}, V{"fr", "en", "de"}},
        {"LC_MESSAGES over LANG", {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", nullptr}, V{"en"}},
        {"LC_ALL over both", {"C", "en_GB.UTF-8", "en_US.UTF-8", "en"}, V{}},
        {"LC_ALL names a language", {"ja_JP.UTF-8", nullptr, "en_US.UTF-8", nullptr}, V{"ja"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterfaceLanguages::Preferred(c.environment), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace brumo
