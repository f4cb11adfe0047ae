// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer of hand-out spreadsheets, for the main window, the history
// window and `brumotimer-cli export`: picks CSV (UTF-8) or an Excel
// workbook and writes it whole or not at all.
#pragma once

#include <QLocale>
#include <string>
#include <vector>

#include "core/PowerFormula.h"
#include "exports/ExportSeries.h"

namespace brumo {

class SpreadsheetFile {
public:
    enum class Format { kCsvUtf8, kXlsx };

    // The format of a chosen name: its extension (.csv, .xlsx, any case)
    // when it has one of those, else `chosen` (a file dialog's filter); a
    // name without either extension gets the format's.
    static Format ForName(std::string& path, Format chosen);
    // Writes `all` with power by `formula` (none: no power columns); the
    // CSV's decimal and list marks follow `locale`. False with the
    // operator's text.
    static bool Write(const std::string& path, Format format, const std::vector<ExportSeries>& all,
                      PowerFormula formula, const QLocale& locale, std::string& error);
};

}  // namespace brumo
