// SPDX-License-Identifier: GPL-3.0-or-later
// Series as an XLSX workbook (libxlsxwriter): a summary sheet first (one
// row per series: start as a date, subject, name, trial, jumps, mean and
// best height, best RJ index for rebound jumps), then one sheet per series
// (a header row with units, one row per jump). Numbers are numbers with
// the decimals the station writes, dates are dates, texts are texts (never
// formulas). The file appears whole under its name or not at all.
#pragma once

#include <string>
#include <vector>

#include "exports/ExportSeries.h"

namespace brumo {

class XlsxWorkbook {
public:
    // false with a message naming the file and saying why.
    static bool Write(const std::string& path, const std::vector<ExportSeries>& all,
                      PowerFormula formula, std::string& error);
    // The sheet of series `index` (0-based): "<n> No.<subject> T<trial>",
    // at most 31 characters, none a sheet name refuses.
    static std::string SheetName(size_t index, const ResultSet& series);
};

}  // namespace brumo
