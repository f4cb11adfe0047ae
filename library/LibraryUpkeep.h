// SPDX-License-Identifier: GPL-3.0-or-later
// What a coach looks after in a library (a club's server, or a station's own
// file): the series kept apart as conflicts and the decision on them, the
// measurements recorded more than once, the recorded result files still
// there, the file's integrity, and how an athlete's name is said.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "library/AthleteLibrary.h"
#include "library/SeriesFolding.h"

namespace brumo {

class LibraryUpkeep {
public:
    explicit LibraryUpkeep(const AthleteLibrary& library) : library_(library) {}

    // The series kept apart as conflicts (oldest first).
    std::vector<ConflictRow> Conflicts(QString& error) const;
    // A coach's decision on number `subject`'s conflicts: the athlete is
    // `keepName` and every series kept apart is theirs; or the series kept
    // apart are athlete `renumber`'s (made with their name, refused when
    // that number is someone else). `settled` counts the series.
    bool Settle(uint32_t subject, const QString& keepName, uint32_t renumber, int& settled,
                QString& error) const;
    // Measurements recorded more than once (or under an earlier key): none
    // in a station's own file, which is folded when it opens.
    std::vector<SeriesFolding::Group> Duplicates(QString& error) const;
    // How the athlete's name is said, for the search; false when the
    // library does not know the number.
    bool SetReading(uint32_t subject, const QString& reading, QString& error) const;
    // Every recorded result file, and whether it is still there unchanged.
    std::vector<RecordedFile> Check(QString& error) const;
    // What SQLite's integrity check finds wrong in the library's file (none
    // for a sound one, and for a club's server).
    QStringList Integrity(QString& error) const;

private:
    const AthleteLibrary& library_;
};

}  // namespace brumo
