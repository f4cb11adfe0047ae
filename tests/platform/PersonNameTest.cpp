// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PersonName.h"

#include <gtest/gtest.h>

#include "platform/Cp932.h"

namespace brumo {
namespace {

// The nearest form a result file can hold, and whether it is the name itself.
TEST(PersonName, TheFileFormIsTheNearestCodePage932Holds) {
    struct Case {
        const char* typed;
        const char* form;  // UTF-8 of the file's bytes
        bool exact;
    } cases[] = {
        {"山田 太郎", "山田 太郎", true},
        {"ｱｲｳ", "ｱｲｳ", true},
        {"José Müller", "Jose Muller", false},
        {"Carla Díaz Ñúñez", "Carla Diaz Nunez", false},
        {"Straße Æsir Łukasz Œuvre", "Strasse AEsir Lukasz OEuvre", false},
        {"Zoe\xCC\x88", "Zoe", false},            // a combining diaeresis
        {"山田\xF0\x9F\x98\x80", "山田?", false},  // no likeness at all
        {"Nguyễn", "Nguy?n", false},
        {"Ωμέγα × 2", "Ωμ?γα × 2", false},          // Greek the code page has stays
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(PersonName::FileForm(c.typed, bytes), c.exact) << c.typed;
        EXPECT_EQ(Cp932::Show(bytes), c.form) << c.typed;
        std::string cp932, whole;
        EXPECT_EQ(PersonName::Take(c.typed, cp932, whole), !c.exact) << c.typed;
        EXPECT_EQ(cp932, bytes);
        EXPECT_EQ(whole, c.exact ? "" : c.typed);
        EXPECT_EQ(PersonName::Shown(cp932, whole), c.exact ? c.form : c.typed);
    }
}

// A whole name belongs to the file's bytes only while they are its form.
TEST(PersonName, AWholeNameBelongsOnlyToItsOwnForm) {
    EXPECT_TRUE(PersonName::Belongs("José Müller", "Jose Muller"));
    EXPECT_FALSE(PersonName::Belongs("José Müller", "Jose Mueller"));  // edited elsewhere
    EXPECT_FALSE(PersonName::Belongs("山田 太郎", Cp932::Bytes("山田 太郎")));  // needs no comment
    EXPECT_FALSE(PersonName::Belongs("", ""));
}

}  // namespace
}  // namespace brumo
