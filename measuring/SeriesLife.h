// SPDX-License-Identifier: GPL-3.0-or-later
// The life of the controller's series on the station document: a new series
// begun for the current subject on the document's jump type and terms (what
// its values refuse said), one loaded or taken back after a crash, its
// statistics and the graphs' automatic ranges as jumps land, and the next
// trial after a save. The display arithmetic every front end shares; the
// drawing itself is the host's. Owning thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SeriesStatistics.h"
#include "core/StationDocument.h"
#include "measuring/ControllerHost.h"
#include "measuring/SeriesKeeper.h"

namespace brumo {

class SeriesLife {
public:
    SeriesLife(StationDocument& document, ControllerHost& host, SeriesKeeper& keeper)
        : doc_(document), host_(host), keeper_(keeper) {}

    // The statistics of the stored jumps; the display draws from them.
    const SeriesStatistics& Statistics() const { return statistics_; }

    // A new series for the current subject: the document's jump type and
    // terms, the phase begun, recorded, what its values refuse said; the
    // graphs' axis divided by the series' jumps.
    void Begin();
    // The statistics emptied and a new series begun; the display cleared.
    void Reset(bool clearPlots);
    // `series` (its `statistics` computed) as the shown series: loaded
    // (`filed`: it is in a result file) or taken back.
    void Take(ResultSet series, const SeriesStatistics& statistics, bool filed);
    // A series taken back after a crash, to be finished on `terms` (the
    // jumps and the unweighting time it was begun with, its session).
    void Restore(const SeriesTerms& terms);
    // The conditions `chosen` keep a series taken back (its subject and size).
    bool Keeps(const MeasurementSettings& chosen) const;

    // The series takes the document's jump type and its terms.
    void TypeFromDocument();
    // The current series was begun with refused subject values: it could
    // never be loaded again, so nothing is armed for it.
    bool Refused() const { return !refusals_.empty(); }
    void ShowRefusals() const;

    // A jump landed: the statistics with it, and its plot, or the picture
    // rebuilt when an automatic range widened.
    void ShowNewJump();
    // The statistics and automatic ranges of the stored jumps, anew.
    void Recompute();
    // Widens (or with `reset` snaps) the automatic ranges to the
    // statistics and raises graphJumpCount to the stored jumps; true when
    // anything changed.
    bool UpdateAutoRanges(bool reset) { return AutoRanges(doc_, statistics_, reset); }
    static bool AutoRanges(StationDocument& doc, const SeriesStatistics& statistics, bool reset);
    // After a save: the same athlete's next trial, so the next file never
    // takes the saved one's name.
    void NextTrial();

private:
    StationDocument& doc_;
    ControllerHost& host_;
    SeriesKeeper& keeper_;
    SeriesStatistics statistics_;
    bool restored_ = false;
    std::vector<int32_t> refusals_;  // what the current BeginSeries refused
};

}  // namespace brumo
