// SPDX-License-Identifier: GPL-3.0-or-later
// Every setting of the station in one plain value type. The record checks
// nothing: the settings file and the dialog check values where they enter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brumo {

// Graph places: element 0 flight time, 1 jump height, 2 power.
inline constexpr int kGraphSlots = 3;
inline constexpr int kMaxEdgeEntries = 12;
// Series sizes beyond this are far outside any real session. Storage and loops
// sized from jumpsPerSet use BoundedJumpsPerSet(); the value itself is kept as
// read so that the settings file round-trips.
inline constexpr uint32_t kJumpsPerSetBound = 10000;
// The unweighting cancel time in ms: its microseconds must fit the device's
// 32-bit counter, so every way in (the dialog, the settings file, the command
// line) takes 1..this.
inline constexpr uint32_t kUnweightCancelMsMax = 0xFFFFFFFFu / 1000u;

struct MeasurementSettings {
    uint8_t portNumber = 1;
    uint32_t baudRate = 9600;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    uint8_t dataBits = 8;
    uint32_t subjectNumber = 1;
    std::string subjectName;  // code page 932 bytes
    // The whole name (UTF-8) when code page 932 cannot hold it, beside its
    // nearest form in subjectName (PersonName); empty otherwise. Kept in the
    // profile, never in the settings file.
    std::string personName;
    float subjectWeightKg = 50.0f;
    uint32_t trialNumber = 1;
    uint8_t edgeCount = 3;
    std::array<uint8_t, kMaxEdgeEntries> edgeModes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint32_t jumpsPerSet = 10;
    bool autoReset = true;
    uint32_t unweightCancelMs = 200;
    uint8_t graphCount = 3;
    std::array<bool, kGraphSlots> graphEnabled{true, true, true};
    std::array<uint8_t, kGraphSlots> graphRangeType{1, 1, 1};
    std::array<float, kGraphSlots> graphRangeUpper{10.0f, 10.0f, 10.0f};
    std::array<float, kGraphSlots> graphRangeLower{-10.0f, -10.0f, -10.0f};
    // Axis limits in use now; derived, never stored. They start at the
    // automatic scale's limits so that a graph whose range type is unknown
    // (left untouched by ResetGraphAxes) still has a sane axis.
    std::array<float, kGraphSlots> effectiveRangeUpper{1.0f, 1.0f, 1.0f};
    std::array<float, kGraphSlots> effectiveRangeLower{-1.0f, -1.0f, -1.0f};
    bool showCurrentValue = true;
    int32_t currentValueFontPt = 25;
    bool showAllHeights = true;
    int32_t allHeightsFontPt = 25;
    bool showStatistics = true;
    int32_t statisticsFontPt = 10;
    std::string fontName = DefaultFontName();  // code page 932 bytes

    // "ＭＳ Ｐゴシック" as code page 932 bytes.
    static std::string DefaultFontName();
    // The record with the values an absent key gives at load.
    static MeasurementSettings Absent();

    // Sets the axis limits in use from each graph's range type.
    void ResetGraphAxes();
    // Takes what the conditions dialog edits from `edited`; the edge
    // entries, the font and the ranges in use stay as they are.
    void TakeDialogFields(const MeasurementSettings& edited);

    // edgeCount as far as the 12 entries of edgeModes reach; every walk over
    // the edge entries uses this, while edgeCount keeps the value as read.
    int EdgeEntryCount() const;
    // jumpsPerSet capped at kJumpsPerSetBound, for sizing storage and loops.
    uint32_t BoundedJumpsPerSet() const;
    // graphCount as far as the three graph places reach.
    int GraphSlotCount() const;
};

}  // namespace brumo
