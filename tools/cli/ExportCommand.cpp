// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli export: result files as a spreadsheet (CSV in UTF-8 or XLSX).
#include <QLocale>
#include <cstdio>
#include <string>
#include <vector>

#include "exports/SpreadsheetFile.h"
#include "platform/TextCatalog.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/OffscreenGui.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Loads the named result files into memory and writes them together as one spreadsheet. The
// options are checked first, then Qt is started for the translated headers, then the files are
// loaded in the order given, and only then is the output written. One file that does not load ends
// the command before the output is touched. On success stdout gets the output's name.
const char kExportHelp[] =
    "Usage: brumotimer-cli export FILE... --format csv-utf8|xlsx --out OUT [--power NAME]\n"
    "Writes the series of one or more result files as a spreadsheet:\n"
    "  csv-utf8  UTF-8 with a byte-order mark, the separator and decimal mark of\n"
    "            the locale (\",\" and \".\", or \";\" and \",\"), one header row\n"
    "            with units, one row per jump after the series' date, subject,\n"
    "            name and trial\n"
    "  xlsx      a summary sheet and one sheet per series; numbers as numbers,\n"
    "            dates as dates\n"
    "OUT appears whole or not at all; an existing one is replaced.\n"
    "  --power NAME   a power column in watts by a formula: none (default),\n"
    "                 sayers-cmj, sayers-sj, harman, lewis\n";

std::string BaseName(const std::string& path) {
    // "runs/a.txt" gives "a.txt"; a name without a slash is returned as it is, and a path that
    // ends in a slash gives an empty name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int Export(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--out", "--format", "--power"}, {}, args, error)) {
        return UsageError("export", error);
    }
    if (args.help) return std::fputs(kExportHelp, stdout), kOk;
    std::string out, format;
    PowerFormula formula = PowerFormula::kNone;
    // A later entry for the same option overwrites an earlier one. The power name is checked at
    // once, because its error text names the value that was refused.
    for (const auto& [name, value] : args.values) {
        if (name == "--out") out = value;
        if (name == "--format") format = value;
        if (name == "--power" && !ParsePower(value, formula, error)) {
            return UsageError("export", error);
        }
    }
    if (format != "csv-utf8" && format != "xlsx") {
        return UsageError("export", "--format: expected csv-utf8 or xlsx, got \"" + format + "\"");
    }
    if (args.positional.empty())
        return UsageError("export", "expected one or more FILEs");
    if (out.empty()) return UsageError("export", "--out: expected a file name");
    // The object must stay alive until the file is written, so it is held to the end of the
    // function although nothing else mentions it.
    const auto app = OffscreenGui::StartCore();  // the headers in the user's language
    std::vector<ExportSeries> all;
    for (const std::string& path : args.positional) {
        ExportSeries e;
        if (!LoadResult(path, e.series)) return kFailed;
        // The series carries the bare file name as its source, without the folders it was loaded
        // from.
        e.source = QString::fromStdString(BaseName(path));
        all.push_back(std::move(e));
    }
    // Anything but "xlsx" can only be "csv-utf8" here, since other formats were refused above.
    const SpreadsheetFile::Format as =
        format == "xlsx" ? SpreadsheetFile::Format::kXlsx : SpreadsheetFile::Format::kCsvUtf8;
    // The system's locale decides the CSV separator and decimal mark, so the same series can give
    // different bytes on two machines.
    if (!SpreadsheetFile::Write(out, as, all, formula, QLocale::system(), error)) {
        std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(error).c_str());
        return kFailed;
    }
    std::printf("%s\n", out.c_str());
    return kOk;
}

}  // namespace brumo::cli
