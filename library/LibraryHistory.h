// SPDX-License-Identifier: GPL-3.0-or-later
// One athlete's history as the library holds it: a line a series, newest
// first, with the heights and each series' index of its jumps (the RJ
// index, a drop jump's RSI, a timed test's power) computed from the stored
// instants by the station's own arithmetic; a series read back as it was
// measured; and the trend a history's lines give.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/JumpType.h"
#include "core/TrendPoint.h"
#include "library/AthleteLibrary.h"

namespace brumo {

class LibraryHistory {
public:
    explicit LibraryHistory(const AthleteLibrary& library) : library_(library) {}

    // One line a series of `subject`, newest first.
    std::vector<HistoryRow> Of(uint32_t subject, QString& error) const;
    // The series `key` as it was measured, to send or to copy.
    bool Read(const QString& key, ResultSet& series, SeriesTerms& terms, QString& filePath,
              QString& error) const;

    // The series of `type` in a history as points of a trend (oldest
    // first): heights in cm, the RJ index for rebound types.
    static std::vector<TrendPoint> Trend(const std::vector<HistoryRow>& rows, JumpType type);
    // The type a history's trend shows first: its newest series' type.
    static JumpType NewestType(const std::vector<HistoryRow>& rows);

private:
    const AthleteLibrary& library_;
};

}  // namespace brumo
