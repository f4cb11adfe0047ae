// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DropJumps.h"
#include "core/JumpTable.h"
#include "core/SeriesStatistics.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

// A drop jump by hand: off the box at 1.000 s, take-off 0.200 s later, a
// flight of 0.500 s: h = 9.81 · 0.5² / 8 = 0.3065625 m, RSI = h / 0.2 =
// 1.5328125. A jump without its landing from the box has no contact; the
// clock may wrap on the mat.
TEST(DropJumps, ContactHeightAndReactiveStrength) {
    ResultSet s;
    s.type = JumpType::kDj;
    s.dropCm = 40;
    s.drops = {1000000, 0xFFFFFFFFu - 99999u};
    s.instants = {1200000, 1700000, 100000, 550000, 9000000, 9400000};
    const struct {
        uint32_t k;
        bool contact;
        double contactS, heightM, rsi;
    } cases[] = {
        {1, true, 0.2, 0.3065625, 1.5328125},
        {2, true, 0.2, 9.81 * 0.45 * 0.45 / 8, 9.81 * 0.45 * 0.45 / 8 / 0.2},  // wrapped
        {3, false, 0.0, 9.81 * 0.4 * 0.4 / 8, 0.0},                            // no drop kept
        {4, false, 0.0, 0.0, 0.0},                                             // no such jump
    };
    for (const auto& c : cases) {
        const DropValues v = DropJumps::Of(s, c.k);
        EXPECT_EQ(v.hasContact, c.contact) << c.k;
        EXPECT_NEAR(v.contactSeconds, c.contactS, 1e-9) << c.k;
        EXPECT_NEAR(v.heightMetres, c.heightM, 1e-6) << c.k;
        EXPECT_NEAR(v.rsi, c.rsi, 1e-5) << c.k;
    }
    const std::optional<DropStep> best = DropJumps::Best(s);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->dropCm, 40u);
    EXPECT_NEAR(best->bestRsi, 1.5328125, 1e-5);
    EXPECT_NEAR(best->bestHeightMetres, 0.3065625, 1e-6);
}

// Instants no drop jump has give no contact, never 4294 s or a contact
// of nothing: a take-off before its landing from the box on the device's
// clock, one more than two seconds after it, one at the same instant.
TEST(DropJumps, ImpossibleContactsAreNone) {
    const struct {
        const char* what;
        uint32_t drop, takeOff;
        bool contact;
    } cases[] = {
        {"out of order", 1200000, 1000000, false},
        {"above the bound", 1000000, 3000001, false},
        {"at the bound", 1000000, 3000000, true},
        {"the same instant", 1000000, 1000000, false},
        {"across the wrap", 0xFFFFFFF0u, 100000, true},
    };
    for (const auto& c : cases) {
        ResultSet s;
        s.type = JumpType::kDj;
        s.drops = {c.drop};
        s.instants = {c.takeOff, c.takeOff + 500000};
        const DropValues v = DropJumps::Of(s, 1);
        EXPECT_EQ(v.hasContact, c.contact) << c.what;
        EXPECT_LE(v.contactSeconds, 2.0) << c.what;
        if (!c.contact) {
            EXPECT_EQ(v.rsi, 0.0) << c.what;
        }
        EXPECT_EQ(DropJumps::Best(s).has_value(), c.contact) << c.what;
    }
}

// The one table of a series' jumps (reports, spreadsheets) gives a drop
// jump's contact and RSI columns, empty for a jump without its landing from
// the box; a countermovement series' table is as it always was.
TEST(DropJumps, TheJumpTableHasTheContactAndRsiColumns) {
    ResultSet s;
    s.type = JumpType::kDj;
    s.drops = {1000000};
    s.instants = {1200000, 1700000, 9000000, 9400000};
    const JumpTable table(s, PowerFormula::kNone);
    const std::vector<JumpField> fields = table.Fields();
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[5], JumpField::kContact);
    EXPECT_EQ(fields[6], JumpField::kRsi);
    double v = 0.0;
    ASSERT_TRUE(table.Value(1, JumpField::kRsi, v));
    EXPECT_NEAR(v, 1.5328125, 1e-5);
    ASSERT_TRUE(table.Value(1, JumpField::kContact, v));
    EXPECT_NEAR(v, 0.2, 1e-9);
    EXPECT_FALSE(table.Value(2, JumpField::kRsi, v));
    EXPECT_FALSE(table.Value(1, JumpField::kRj, v));
    // The statistics: contact and RSI over the jumps that have them.
    SeriesStatistics stats;
    int32_t error = 0;
    ASSERT_TRUE(SeriesStatistics::Compute(s, PowerFormula::kNone, stats, error));
    const std::vector<SeriesStatistics::Column> columns = stats.Columns(false, false);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[3].field, JumpField::kRsi);
    EXPECT_NEAR(stats.rsi.maximum, 1.5328125, 1e-5);
    EXPECT_NEAR(stats.contact.mean, 0.2, 1e-9);
    s.type = JumpType::kCmj;
    EXPECT_EQ(JumpTable(s, PowerFormula::kNone).Fields().size(), 5u);
    ASSERT_TRUE(SeriesStatistics::Compute(s, PowerFormula::kNone, stats, error));
    EXPECT_EQ(stats.Columns(false, false).size(), 2u);
}

// The box height that gives the highest RSI; equals keep the first.
TEST(DropJumps, TheBestBoxHeightOfAProfile) {
    EXPECT_FALSE(DropJumps::BestDrop({}));
    EXPECT_EQ(DropJumps::BestDrop({{20, 1.2, 0.2}, {30, 1.6, 0.25}, {40, 1.5, 0.27}, {50, 1.6, 0.26}}), 30u);
}

}  // namespace
}  // namespace brumo
