// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli report: a result file's series as a one-page PDF report.
#include <cstdio>
#include <string>

#include "core/SeriesStatistics.h"
#include "reports/PdfReport.h"
#include "reports/SeriesReport.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/OffscreenGui.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

const char kReportHelp[] =
    "usage: brumotimer-cli report FILE --out OUT.pdf [--power NAME]\n"
    "Writes the series of a result file as a report a coach hands on: one A4\n"
    "page (more for a long series), vector PDF with its fonts embedded: the\n"
    "subject, date and trial, the three graphs, every jump, the statistics.\n"
    "OUT.pdf appears whole or not at all; an existing one is replaced.\n"
    "  --power NAME   power in watts by a formula: none (default), sayers-cmj,\n"
    "                 sayers-sj, harman, lewis\n";

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int Report(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--out", "--power"}, {}, args, error)) {
        return UsageError("report", error, kReportHelp);
    }
    if (args.help) return std::fputs(kReportHelp, stdout), kOk;
    std::string out;
    PowerFormula formula = PowerFormula::kNone;
    for (const auto& [name, value] : args.values) {
        if (name == "--out") out = value;
        if (name == "--power" && !ParsePower(value, formula, error)) {
            return UsageError("report", error, kReportHelp);
        }
    }
    if (args.positional.size() != 1) return UsageError("report", "expected one FILE", kReportHelp);
    if (out.empty()) return UsageError("report", "--out: expected a file name", kReportHelp);
    const std::string path = args.positional[0];
    ResultSet series;
    if (!LoadResult(path, series)) return kFailed;
    SeriesStatistics statistics;
    int32_t code = 0;
    if (!SeriesStatistics::Compute(series, formula, statistics, code)) {
        ReportLoadFailure(path, code);
        return kFailed;
    }
    const auto app = OffscreenGui::Start();
    SeriesReport report(series, statistics, formula, QString::fromStdString(BaseName(path)));
    report.SetStation(QStringLiteral("BrumoTimerQv " BRUMO_VERSION));
    const QString title =
        QStringLiteral("BrumoTimerQv %1").arg(QString::fromStdString(BaseName(path)));
    if (!PdfReport::Write(
            out, report.PageCount(), [&](QPainter& p, int page) { report.Paint(p, page); }, title,
            error)) {
        std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(error).c_str());
        return kFailed;
    }
    std::printf("%s\n", out.c_str());
    return kOk;
}

}  // namespace brumo::cli
