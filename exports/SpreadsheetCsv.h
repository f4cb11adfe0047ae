// SPDX-License-Identifier: GPL-3.0-or-later
// Series as a CSV that spreadsheets open without asking: UTF-8 with a
// byte-order mark, the separator and decimal mark of the user's locale
// ("," and "." or ";" and ","), one header row with units, one row per
// jump with the series' date, subject and trial in front. Numbers keep the
// decimals the station writes. A text a spreadsheet would take for a
// formula (a name starting with "=", "+", "-" or "@") is written with a
// leading apostrophe, so opening the file never runs anything.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <vector>

#include "exports/ExportSeries.h"

namespace brumo {

class SpreadsheetCsv {
public:
    struct Marks {
        QChar separator = u',';
        QChar decimal = u'.';
        // The locale's: a decimal comma makes the separator a semicolon.
        static Marks For(const QLocale& locale);
    };

    static QByteArray Bytes(const std::vector<ExportSeries>& all, PowerFormula formula,
                            Marks marks);
    // A text cell as written (quoted when it holds the separator, a quote
    // or a line end; an apostrophe before a formula's first character).
    static QString Cell(const QString& text, QChar separator);
};

}  // namespace brumo
