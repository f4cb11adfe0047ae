// SPDX-License-Identifier: GPL-3.0-or-later
// Many series into a club's server in a handful of round trips: the keys it
// has already in one query, then the new athletes, the series and all their
// instants each in one statement over arrays (unnest), inside the caller's
// transaction. Qt SQL sends a batch as a round trip per row, which over a
// network is minutes for a season's backlog.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <vector>

#include "library/AthleteLibrary.h"
#include "library/SeriesRow.h"

namespace brumo {

class ServerBatch {
public:
    struct Item {
        SeriesRow row;
        std::vector<uint32_t> instants;
    };
    // Records the items the server does not have; `added[i]` says whether
    // item i was new. Who a number is, is decided here, after the new
    // athletes are in: the name the server holds; a new series with another
    // name is stored marked and listed in `conflicts`. The athletes' latest
    // values are the caller's.
    static bool Record(const QSqlDatabase& db, const std::vector<Item>& items,
                       std::vector<bool>& added, std::vector<NameConflict>& conflicts,
                       QString& error);
    // PostgreSQL array literals to bind as one value: texts ({"a","b"})
    // and numbers ({1,2}).
    static QString TextArray(const QStringList& values);
    static QString NumberArray(const QStringList& values);
};

}  // namespace brumo
