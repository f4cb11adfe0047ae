// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SeriesRow.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include "core/JumpType.h"
#include "library/AthleteLibrary.h"
#include "library/SeriesKey.h"
#include "platform/NumberText.h"

namespace brumo {

// Turns a measured series into the values of one table row and supplies the SQL text that goes
// with them. `Of` fills the fields, hashing the result file as it is at that moment, and `Values`
// lists them for binding in the order of `Columns`, with `Placeholders` giving a mark for each.
// Missing texts are stored as empty ones, not as NULL, and `FileHash` likewise answers with an
// empty text when a file cannot be opened.
QString SeriesRow::FileHash(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return QStringLiteral("");
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&file);
    return QString::fromLatin1(h.result().toHex());
}

namespace {

// A null QString binds as SQL NULL; the columns hold empty texts instead.
QString Text(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

QString List(const std::vector<uint32_t>& numbers) {
    return Text(QString::fromStdString(NumberText::Joined(numbers, ',')));
}

}  // namespace

SeriesRow SeriesRow::Of(const ResultSet& s, const SeriesTerms& terms, const QString& filePath) {
    SeriesRow r;
    r.key = SeriesKey::Of(s);
    r.subject = static_cast<qlonglong>(s.subjectNumber);
    r.startedAt = QString::fromStdString(s.startTime.Iso());
    r.trial = static_cast<qlonglong>(s.trialNumber);
    r.name = Text(AthleteLibrary::PersonName(s));
    // The name's raw bytes are kept as hex digits, two for each byte, so they survive in a text
    // column whatever their encoding: the bytes 0x41 0x42 become "4142".
    r.nameHex = Text(QString::fromLatin1(
        QByteArray(s.subjectName.data(), static_cast<qsizetype>(s.subjectName.size())).toHex()));
    r.weightKg = static_cast<double>(s.subjectWeightKg);
    r.jumpsPerSet = static_cast<qlonglong>(terms.jumpsPerSet);
    r.unweightMs = static_cast<qlonglong>(terms.unweightCancelMs);
    // Where the file is, as that station finds it: its name and the path
    // from its root.
    r.filePath = filePath.isEmpty() ? QStringLiteral("") : QFileInfo(filePath).absoluteFilePath();
    // Taken from the absolute path, the one that is stored, so that a later check hashes the same
    // file and can compare. `conflict` is not set here and keeps its default of 0.
    r.fileHash = FileHash(r.filePath);
    r.recordedAt = QDateTime::currentDateTime().toString(Qt::ISODate);
    r.mode = s.rebound ? QStringLiteral("rebound") : QStringLiteral("");
    r.breaks = List(s.breaks);
    r.kind = QString::fromLatin1(JumpTypes::Code(JumpTypes::Of(s)).data());
    r.station = Text(QSysInfo::machineHostName());
    r.session = Text(QString::fromStdString(terms.session));
    r.dropCm = static_cast<qlonglong>(s.dropCm);
    r.testSeconds = static_cast<qlonglong>(s.testSeconds);
    r.drops = List(s.drops);
    return r;
}

// A new column has to be added at the same place in `Values()` and in the select list
// `LibraryUpkeep::Settle` writes out by hand. `id` must stay first, because `SeriesFolding` cuts
// it off at the first comma.
const char* SeriesRow::Columns() {
    return "id, subject_number, started_at, trial, name, name_cp932, weight_kg, jumps_per_set, "
           "unweight_ms, file_path, file_hash, recorded_at, mode, breaks, kind, station, conflict, "
           "session_id, drop_cm, test_seconds, drops";
}

std::vector<uint32_t> SeriesRow::Numbers(const QString& list) {
    std::vector<uint32_t> numbers;
    for (const QString& k : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint number = k.toUInt(&ok);
        // "2,x,5" gives 2 and 5. A negative number or one too large for 32 bits fails the
        // conversion and is left out as well.
        if (ok) numbers.push_back(number);
    }
    return numbers;
}

QString SeriesRow::Placeholders() {
    // The names are separated by single commas, so 20 commas make 21 columns and 21 marks; the
    // count follows the list when a column is added.
    const qsizetype columns = QString::fromLatin1(Columns()).count(u',') + 1;
    QStringList marks;
    for (qsizetype i = 0; i < columns; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Values are matched to columns by position alone, so two swapped entries of a like type would be
// stored in each other's column without an error.
QVariantList SeriesRow::Values() const {
    return {key,         subject,    startedAt, trial,    name,       nameHex,     weightKg,
            jumpsPerSet, unweightMs, filePath,  fileHash, recordedAt, mode,        breaks,
            kind,        station,    conflict,  session,  dropCm,     testSeconds, drops};
}

}  // namespace brumo
