// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/MeasurementSettings.h"

#include <gtest/gtest.h>

#include "platform/Cp932.h"

namespace brumo {
namespace {

// Checks the settings record by itself, with no file or document involved. A default-constructed
// record holds a new file's values, while Absent gives those used for keys a file lacks. The
// remaining tests cover how ResetGraphAxes derives the effective axes from the range types, and
// how the bounded getters limit a count without changing the stored field.
TEST(MeasurementSettings, NewFileValues) {
    MeasurementSettings s;
    EXPECT_EQ(s.portNumber, 1);
    EXPECT_EQ(s.baudRate, 9600u);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.graphCount, 3);  // the file says 6, the record holds 3
    EXPECT_EQ(s.jumpsPerSet, 10u);  // the most the dialog takes
    EXPECT_EQ(s.unweightCancelMs, 200u);
    EXPECT_FLOAT_EQ(s.subjectWeightKg, 50.0f);
    EXPECT_EQ(s.fontName, Cp932::Bytes("ＭＳ Ｐゴシック"));
    EXPECT_TRUE(s.autoReset);
}

// Most absent numbers read as -1 in their own type, so 255 or 4294967295 where unsigned. The graph
// count is still 3.
TEST(MeasurementSettings, AbsentValues) {
    MeasurementSettings s = MeasurementSettings::Absent();
    EXPECT_EQ(s.portNumber, 255);
    EXPECT_EQ(s.baudRate, 4294967295u);
    EXPECT_EQ(s.jumpsPerSet, 4294967295u);
    EXPECT_EQ(s.edgeCount, 255);
    EXPECT_EQ(s.graphCount, 3);
    EXPECT_EQ(s.graphRangeType[1], 0);
    EXPECT_FALSE(s.showCurrentValue);
    EXPECT_EQ(s.allHeightsFontPt, 25);  // unlike the other two font sizes
    EXPECT_EQ(s.statisticsFontPt, -1);
    EXPECT_FLOAT_EQ(s.subjectWeightKg, -1.0f);
    EXPECT_TRUE(s.fontName.empty());
}

TEST(MeasurementSettings, ResetGraphAxesPerRangeType) {
    MeasurementSettings s;
    s.graphRangeType = {1, 2, 3};
    s.graphRangeUpper = {5.0f, 6.0f, 60.0f};
    s.graphRangeLower = {-5.0f, -6.0f, 20.0f};
    // The 9s differ from all expected results, so an axis left untouched would show.
    s.effectiveRangeUpper = {9.0f, 9.0f, 9.0f};
    s.effectiveRangeLower = {-9.0f, -9.0f, -9.0f};
    s.ResetGraphAxes();
    // Type 1 gives -1 to 1 and type 2 gives 0 to 1, whatever limits were entered; the 5 and -5
    // here are ignored.
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[0], 1.0f);
    EXPECT_FLOAT_EQ(s.effectiveRangeLower[0], -1.0f);
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[1], 1.0f);
    EXPECT_FLOAT_EQ(s.effectiveRangeLower[1], 0.0f);
    EXPECT_FLOAT_EQ(s.effectiveRangeUpper[2], 60.0f);  // manual limits as entered
    EXPECT_FLOAT_EQ(s.effectiveRangeLower[2], 20.0f);
}

TEST(MeasurementSettings, ResetGraphAxesLeavesUnknownTypesAndUnusedGraphs) {
    MeasurementSettings s;
    s.graphCount = 2;
    // Types 0 and 4 have no rule, so their axes stay. The third graph's type 2 would give 0 to 1
    // if the walk went past graphCount.
    s.graphRangeType = {0, 4, 2};  // graph 3 is beyond graphCount
    s.effectiveRangeUpper = {7.0f, 8.0f, 9.0f};
    s.effectiveRangeLower = {-7.0f, -8.0f, -9.0f};
    s.ResetGraphAxes();
    EXPECT_EQ(s.effectiveRangeUpper, (std::array<float, 3>{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(s.effectiveRangeLower, (std::array<float, 3>{-7.0f, -8.0f, -9.0f}));
}

// Getters cap oversized counts for loops, while the fields keep what was read. Counts within the
// bounds, such as 5 and 7, come back unchanged.
TEST(MeasurementSettings, BoundsKeepTheStoredValues) {
    MeasurementSettings s = MeasurementSettings::Absent();
    EXPECT_EQ(s.EdgeEntryCount(), kMaxEdgeEntries);
    EXPECT_EQ(s.BoundedJumpsPerSet(), kJumpsPerSetBound);
    EXPECT_EQ(s.edgeCount, 255);
    EXPECT_EQ(s.jumpsPerSet, 4294967295u);
    s.edgeCount = 5;
    s.jumpsPerSet = 7;
    EXPECT_EQ(s.EdgeEntryCount(), 5);
    EXPECT_EQ(s.BoundedJumpsPerSet(), 7u);
}

}  // namespace
}  // namespace brumo
