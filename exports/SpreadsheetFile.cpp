// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/SpreadsheetFile.h"

#include <QByteArray>
#include <QString>
#include <string_view>

#include "exports/SpreadsheetCsv.h"
#include "exports/XlsxWorkbook.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace brumo {

// Settles which format a spreadsheet gets and hands the writing on. ForName may change the path it
// is given, so its result and that path belong together when passed to Write, which goes by the
// format alone and does not look at the extension.
SpreadsheetFile::Format SpreadsheetFile::ForName(std::string& path, Format chosen) {
    // Only the part after the last slash counts. Without a slash rfind gives npos, and npos + 1 is
    // 0, so the whole path is the name.
    const QString name = QString::fromStdString(path.substr(path.rfind('/') + 1)).toLower();
    if (name.endsWith(QStringLiteral(".csv"))) return Format::kCsvUtf8;
    if (name.endsWith(QStringLiteral(".xlsx"))) return Format::kXlsx;
    path = RegularFile::WithExtension(path, chosen == Format::kCsvUtf8 ? ".csv" : ".xlsx");
    return chosen;
}

bool SpreadsheetFile::Write(const std::string& path, Format format,
                            const std::vector<ExportSeries>& all, PowerFormula formula,
                            const QLocale& locale, std::string& error) {
    error.clear();
    if (format == Format::kXlsx) return XlsxWorkbook::Write(path, all, formula, error);
    const QByteArray bytes = SpreadsheetCsv::Bytes(all, formula, SpreadsheetCsv::Marks::For(locale));
    return AtomicFile::Write(path, std::string_view(bytes.constData(), bytes.size()), error);
}

}  // namespace brumo
