// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/MeasurementSettings.h"

#include <algorithm>

#include "platform/Cp932.h"

namespace brumo {

// Supplies the settings record's fallback values, caps its counts and derives the graph axes.
// Counts stay stored as read and only the accessors cap them, so an edgeCount of 255 stays 255
// while EdgeEntryCount gives 12. Axis limits follow graphRangeType only when ResetGraphAxes runs,
// so it has to be called after a range changes.
std::string MeasurementSettings::DefaultFontName() {
    static const std::string name = Cp932::Bytes("ＭＳ Ｐゴシック");
    return name;
}

MeasurementSettings MeasurementSettings::Absent() {
    MeasurementSettings s;
    s.portNumber = 255;
    s.baudRate = 4294967295u;
    s.parity = 255;
    s.stopBits = 255;
    s.dataBits = 255;
    s.subjectNumber = 4294967295u;
    s.subjectName.clear();
    s.personName.clear();
    s.subjectWeightKg = -1.0f;
    s.trialNumber = 4294967295u;
    s.edgeCount = 255;
    s.edgeModes.fill(1);
    s.jumpsPerSet = 4294967295u;
    s.autoReset = false;
    s.unweightCancelMs = 1;
    s.graphCount = 3;
    s.graphEnabled.fill(false);
    // Type 0 matches no case in ResetGraphAxes, so these graphs keep the 1 to -1 limits the
    // members start with.
    s.graphRangeType.fill(0);
    s.graphRangeUpper.fill(1.0f);
    s.graphRangeLower.fill(-1.0f);
    s.showCurrentValue = false;
    s.currentValueFontPt = -1;
    s.showAllHeights = false;
    s.allHeightsFontPt = 25;
    s.showStatistics = false;
    s.statisticsFontPt = -1;
    s.fontName.clear();
    return s;
}

void MeasurementSettings::ResetGraphAxes() {
    // The capped count keeps i inside the three-element arrays even when graphCount is 255.
    for (int i = 0; i < GraphSlotCount(); ++i) {
        switch (graphRangeType[i]) {
            case 1:
                effectiveRangeUpper[i] = 1.0f;
                effectiveRangeLower[i] = -1.0f;
                break;
            case 2:
                effectiveRangeUpper[i] = 1.0f;
                effectiveRangeLower[i] = 0.0f;
                break;
            case 3:
                effectiveRangeUpper[i] = graphRangeUpper[i];
                effectiveRangeLower[i] = graphRangeLower[i];
                break;
            default:
                break;
        }
    }
}

int MeasurementSettings::EdgeEntryCount() const {
    return std::min<int>(edgeCount, kMaxEdgeEntries);
}

uint32_t MeasurementSettings::BoundedJumpsPerSet() const {
    return std::min(jumpsPerSet, kJumpsPerSetBound);
}

int MeasurementSettings::GraphSlotCount() const {
    return std::min<int>(graphCount, kGraphSlots);
}

void MeasurementSettings::TakeDialogFields(const MeasurementSettings& edited) {
    // Starts from the whole edited record and puts this one's own values back, so a field added
    // later comes from the dialog unless it is restored here.
    MeasurementSettings next = edited;
    next.edgeCount = edgeCount;
    next.edgeModes = edgeModes;
    next.fontName = fontName;
    next.effectiveRangeUpper = effectiveRangeUpper;
    next.effectiveRangeLower = effectiveRangeLower;
    *this = std::move(next);
}

}  // namespace brumo
