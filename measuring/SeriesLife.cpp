// SPDX-License-Identifier: GPL-3.0-or-later
#include "measuring/SeriesLife.h"

#include <cstdint>
#include <utility>

#include "core/LoadedSeries.h"
#include "core/ResultErrorText.h"

namespace brumo {

// Starts, replaces and restores the document's series, and keeps its statistics and graph ranges
// in step with the stored jumps. Each way in changes the document first and calls the keeper's
// Journal() afterwards, so the record shows the finished state; here the type is set before
// recording and refusals are shown after it. Later jumps pass through ShowNewJump, which
// recomputes statistics_, adjusts the ranges from them and then picks a single plot or a full
// rebuild. restored_ and refusals_ describe how the current series came about, so Begin and Take
// both renew them.
void SeriesLife::Begin() {
    refusals_ = doc_.series.BeginSeries(doc_.settings);
    TypeFromDocument();
    doc_.phase.Begin();
    restored_ = false;
    keeper_.Journal();
    ShowRefusals();
    doc_.graphJumpCount = doc_.settings.jumpsPerSet;
}

void SeriesLife::Reset(bool clearPlots) {
    // Emptied before the display is cleared, since the display draws from these statistics.
    statistics_ = SeriesStatistics{};
    Begin();
    host_.ClearDisplay(clearPlots);
}

void SeriesLife::Take(ResultSet series, const SeriesStatistics& statistics, bool filed) {
    LoadedSeries::Take(doc_, std::move(series), statistics);
    // The refusals belonged to the series just replaced; left in place, Refused() would go on
    // answering true for this one.
    refusals_.clear();
    if (filed) {
        doc_.phase.Filed();
    } else {
        doc_.phase.Changed();
    }
    restored_ = false;
    statistics_ = statistics;
    keeper_.Journal();
    // Marked as filed only after the series itself has been recorded.
    if (filed) keeper_.JournalFiled();
}

// Must follow Take, which clears restored_ and sets the phase.
void SeriesLife::Restore(const SeriesTerms& terms) {
    // Taken back to be finished: the series as many jumps as it was begun
    // with, the unweighting time it was measured with; the operator
    // measures on with Enter.
    MeasurementSettings& s = doc_.settings;
    const uint32_t jumps = doc_.series.GetJumpCount();
    // A series begun for 5 jumps and holding 3 is reopened with 5 on the axis; one that already
    // holds 5 keeps its phase and size.
    if (terms.jumpsPerSet > jumps) {
        s.jumpsPerSet = terms.jumpsPerSet;
        doc_.graphJumpCount = terms.jumpsPerSet;
        doc_.series.instantCapacity = 2 * s.BoundedJumpsPerSet();
        doc_.phase.Reopen();
    }
    if (terms.unweightCancelMs != 0) s.unweightCancelMs = terms.unweightCancelMs;
    // Measured in a testing session: it is recorded under it when saved.
    doc_.testingSession = terms.session;
    restored_ = true;
    keeper_.Journal();
}

// False for a series begun or loaded in the ordinary way, even when every condition matches.
bool SeriesLife::Keeps(const MeasurementSettings& chosen) const {
    const MeasurementSettings& s = doc_.settings;
    return restored_ && chosen.subjectNumber == s.subjectNumber &&
           chosen.subjectName == s.subjectName && chosen.personName == s.personName &&
           chosen.subjectWeightKg == s.subjectWeightKg && chosen.trialNumber == s.trialNumber &&
           chosen.jumpsPerSet == s.jumpsPerSet;
}

void SeriesLife::TypeFromDocument() {
    ResultSet& series = doc_.series;
    series.rebound = doc_.Rebound();
    series.type = doc_.jumpType;
    // A term that does not apply to the jump type is stored as 0, so a value left in the document
    // from another type is not carried into the series.
    series.dropCm = doc_.jumpType == JumpType::kDj ? doc_.dropCm : 0;
    series.testSeconds = doc_.jumpType == JumpType::kRjTime ? doc_.testSeconds : 0;
}

void SeriesLife::ShowRefusals() const {
    for (int32_t code : refusals_) host_.ShowMessage(ResultErrorText(code));
}

void SeriesLife::ShowNewJump() {
    int32_t error = 0;
    if (!SeriesStatistics::Compute(doc_.series, doc_.powerFormula, statistics_, error)) {
        host_.ShowMessage(ResultErrorText(error));
    }
    // Also true when the jump count outgrew the axis; either way the jumps already drawn need new
    // positions, so one more plot is not enough.
    if (UpdateAutoRanges(false)) {
        host_.RebuildDisplay(false);
    } else {
        host_.PlotJump(doc_.series.GetJumpCount());
    }
}

void SeriesLife::Recompute() {
    statistics_ = SeriesStatistics{};
    if (doc_.series.GetJumpCount() == 0) {
        doc_.settings.ResetGraphAxes();
        return;
    }
    int32_t error = 0;
    if (!SeriesStatistics::Compute(doc_.series, doc_.powerFormula, statistics_, error)) {
        host_.ShowMessage(ResultErrorText(error));
    }
    UpdateAutoRanges(true);
}

bool SeriesLife::AutoRanges(StationDocument& doc, const SeriesStatistics& statistics, bool reset) {
    MeasurementSettings& s = doc.settings;
    bool changed = false;
    const uint32_t jumps = doc.series.GetJumpCount();
    if (doc.graphJumpCount < jumps) {
        doc.graphJumpCount = jumps;
        changed = true;
    }
    for (int k = 0; k < kGraphSlots; ++k) {
        if (s.graphRangeType[k] != 1) continue;
        const JumpStatistics& graph = statistics.Graph(k, doc.series.rebound);
        const float max = static_cast<float>(graph.maximum);
        const float min = static_cast<float>(graph.minimum);
        // Only a bound that really moves is a change: snapping to the same
        // extremes again (the power graph's [0, 0] at every jump) would
        // rebuild an identical picture.
        auto set = [&](float& bound, float value) {
            if (bound == value) return;
            bound = value;
            changed = true;
        };
        // With a single value, both bounds snap to it, dropping whatever range stood before: a
        // first jump of 30 gives 30 to 30, and a second of 34 then widens it to 30 to 34.
        if (reset || graph.maximum == graph.minimum) {
            set(s.effectiveRangeUpper[k], max);
            set(s.effectiveRangeLower[k], min);
            continue;
        }
        if (graph.maximum > s.effectiveRangeUpper[k]) set(s.effectiveRangeUpper[k], max);
        if (graph.minimum < s.effectiveRangeLower[k]) set(s.effectiveRangeLower[k], min);
    }
    return changed;
}

void SeriesLife::NextTrial() {
    // Stays at UINT32_MAX, where an increment would wrap round to 0.
    if (doc_.settings.trialNumber < UINT32_MAX) ++doc_.settings.trialNumber;
}

}  // namespace brumo
