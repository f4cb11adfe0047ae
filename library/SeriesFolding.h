// SPDX-License-Identifier: GPL-3.0-or-later
// The library's series under the key the station computes now
// (SeriesKey): a library that recorded one measurement under several keys
// (an earlier key hashed the raw microseconds and the name) holds it more
// than once. Scan finds those; Fold keeps, of each, the record that holds
// the most (a file, a name, the unweighting time, the mode) under the
// current key and removes the others with their instants. A station's own
// file is folded when it opens; a club's server by its owner's set-up.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <vector>

namespace brumo {

class SeriesFolding {
public:
    struct Stored {
        QString id;   // as it is stored
        QString key;  // as it is computed now
        uint32_t subject = 0;
        QString startedAt;
        uint32_t trial = 0;
        int information = 0;  // how much of what a record can hold it holds
        QString recordedAt;
    };
    // One measurement and every record of it (the one to keep first).
    using Group = std::vector<Stored>;

    // The groups that need folding: more than one record, or one stored
    // under an earlier key.
    static bool Scan(const QSqlDatabase& db, std::vector<Group>& groups, QString& error);
    // Folds every group inside the caller's transaction; `removed` counts
    // the records taken out.
    static bool Fold(const QSqlDatabase& db, int& removed, QString& error);
};

}  // namespace brumo
