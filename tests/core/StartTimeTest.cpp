// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the station makes of a series' start time, and the library's
// form read back: one century, fixed columns.
#include "core/StartTime.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

TEST(StartTime, EachFormOfOneInstant) {
    const StartTime t = {26, 12, 7, 9, 5, 3};
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Iso(), "2026-12-07 09:05:03");
    EXPECT_EQ(t.Shown(), "2026/12/07 09:05:03");
    EXPECT_EQ(t.FileText(), "26/12/07 09:05:03");
    EXPECT_EQ(t.Stamp(false), "20261207");
    EXPECT_EQ(t.Stamp(true), "20261207-090503");
    // A year the file's two digits cannot hold is this century's everywhere.
    const StartTime odd = {126, 1, 1, 0, 0, 0};
    EXPECT_EQ(odd.Iso(), "2026-01-01 00:00:00");
    EXPECT_EQ(odd.Shown(), "2026/01/01 00:00:00");
}

TEST(StartTime, TheLibrarysFormReadsBack) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2026-12-07 09:05:03", true}, {"2026-12-07T09:05:03", false}, {"2026-12-7 09:05:03", false},
        {"", false},                   {"2026-12-07 09:05:0x", false},
    };
    for (const Case& c : cases) {
        StartTime t{};
        EXPECT_EQ(StartTime::ParseIso(c.text, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t.Iso(), c.text);
        }
    }
}

TEST(StartTime, TheResultFilesFormReadsBack) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"26/12/07 09:05:03", true},  {"26/13/07 09:05:03", false}, {"26/12/00 09:05:03", false},
        {"26/12/07 24:05:03", false}, {"26/12/07 09:05", false},
    };
    for (const Case& c : cases) {
        StartTime t{};
        EXPECT_EQ(StartTime::ParseFileText(c.text, t), c.ok) << c.text;
        EXPECT_EQ(t.FileText(), c.ok ? c.text : "00/00/00 00:00:00") << c.text;
    }
}

}  // namespace
}  // namespace brumo
