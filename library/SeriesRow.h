// SPDX-License-Identifier: GPL-3.0-or-later
// What the library stores of a series, column by column: the one place a
// series becomes a row, whether it is recorded alone or sent in a batch.
#pragma once

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <vector>

#include "core/ResultSet.h"
#include "core/SeriesRecorder.h"

namespace brumo {

struct SeriesRow {
    QString key;
    qlonglong subject = 0;
    QString startedAt;  // "YYYY-MM-DD HH:MM:SS"
    qlonglong trial = 0;
    QString name;     // as a person reads it
    QString nameHex;  // the file's code page 932 bytes
    double weightKg = 0.0;
    qlonglong jumpsPerSet = 0;
    qlonglong unweightMs = 0;
    QString filePath;  // absolute, empty without a file
    QString fileHash;
    QString recordedAt;
    QString mode;
    QString breaks;
    QString kind;
    QString station;
    qlonglong conflict = 0;     // 1: not its number's athlete's name (a club's server)
    QString session;            // the testing session's id, empty for none
    qlonglong dropCm = 0;       // a drop jump's box height
    qlonglong testSeconds = 0;  // a timed test's time
    QString drops;              // a drop jump's landings from the box ("812000,2904000")

    // The hash of a result file's bytes, to tell later whether it is
    // unchanged; empty when there is no file.
    static QString FileHash(const QString& path);
    static SeriesRow Of(const ResultSet& series, const SeriesTerms& terms, const QString& filePath);
    // The series table's columns in the order Values() gives them.
    static const char* Columns();
    QVariantList Values() const;
    // "2,5" as numbers; what is not a number is left out.
    static std::vector<uint32_t> Numbers(const QString& list);
    // "?, ?, ..." for each column.
    static QString Placeholders();
};

}  // namespace brumo
