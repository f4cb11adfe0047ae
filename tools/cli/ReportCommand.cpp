// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli report: a result file's series as a one-page PDF report.
#include <QDate>
#include <cstdio>
#include <string>

#include "core/SeriesStatistics.h"
#include "reports/AthleteReport.h"
#include "reports/PdfReport.h"
#include "reports/SeriesReport.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/LibraryReader.h"
#include "tools/cli/OffscreenGui.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Makes a PDF from one of two sources: a result file, whose series is loaded, evaluated and drawn,
// or the library, from which an athlete's row and history are read. A subject other than 0 chooses
// the library. Both ways build a report that can count and paint its pages, and both end in
// WritePdf, which prints the file name or the failure. The Qt application is made before the
// report and kept until the PDF is written, because fonts and the PDF writer need it.
const char kReportHelp[] =
    "Usage: brumotimer-cli report FILE --out OUT.pdf [--power NAME]\n"
    "       brumotimer-cli report --subject N [--from DATE] [--to DATE] --out OUT.pdf\n"
    "                             [--library PATH|URI] [--server-wait S]\n"
    "Writes the series of a result file as a report a coach hands on: one A4\n"
    "page (more for a long series), vector PDF with its fonts embedded: the\n"
    "subject, date and trial, the three graphs, every jump, the statistics.\n"
    "With --subject: the athlete's report from the library instead: the trend\n"
    "chart and the table of series started from --from to --to (YYYY-MM-DD,\n"
    "both days included; either may be left out). A club's server is read\n"
    "within --server-wait S (0.1..600 s; default the profile's ServerWaitSeconds,\n"
    "else 1), the station's local copy standing in (said; status 3).\n"
    "OUT.pdf appears whole or not at all; an existing one is replaced.\n"
    "  --power NAME   power in watts by a formula: none (default), sayers-cmj,\n"
    "                 sayers-sj, harman, lewis\n";

// Writes a report's pages to `out` and names it on stdout; the failure on stderr.
template <typename Pages>
int WritePdf(const std::string& out, const Pages& report, const QString& title) {
    std::string error;
    // Pages needs only PageCount() and Paint(painter, page). The count is taken once, before
    // drawing starts, and the lambda holds the report by reference.
    if (!PdfReport::Write(
            out, report.PageCount(), [&](QPainter& p, int page) { report.Paint(p, page); }, title,
            error)) {
        std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(error).c_str());
        return kFailed;
    }
    std::printf("%s\n", out.c_str());
    return kOk;
}

// Stops at the first failure, so no PDF is begun for an unknown subject or an unreadable history.
// from and to are ISO dates, or empty where that end is left open.
int WriteAthleteReport(const ParsedArgs& args, uint32_t subject, const QString& from,
                       const QString& to, const std::string& out) {
    // Declared first and so destroyed last, after the library and the report that may hold Qt
    // objects.
    const auto app = OffscreenGui::Start();
    LibraryReader library;
    if (!library.Open(args, AthleteLibrary::Create::kNo)) return kFailed;
    AthleteRow athlete;
    uint32_t next = 0;
    if (!library.Reader().Athlete(subject, athlete, next)) {
        std::fprintf(stderr, "the library knows no subject %u\n", subject);
        return kFailed;
    }
    QString failure;
    std::vector<HistoryRow> rows = library.Reader().History(subject, failure);
    // Checked before the rows are used, so that a failed read does not pass for an athlete without
    // series.
    if (LibraryReader::Said(failure)) return kFailed;
    AthleteReport report(athlete, std::move(rows), from, to);
    // The reader has the last word on the status: it gets WritePdf's result and can return the 3
    // that the help text gives for the local copy.
    return library.Status(WritePdf(out, report, QStringLiteral("BrumoTimerQv No.%1").arg(subject)));
}

// The part after the last '/': "runs/may.csv" gives "may.csv". A name without a slash comes back
// whole, and a path ending in one gives an empty text.
std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int Report(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--out", "--power", "--subject", "--from", "--to", "--library", "--server-wait"},
                   {}, args, error)) {
        return UsageError("report", error);
    }
    if (args.help) return std::fputs(kReportHelp, stdout), kOk;
    std::string out;
    PowerFormula formula = PowerFormula::kNone;
    // 0 stands for no --subject; it cannot be typed in, since ParseNumber gets 1 as the lowest
    // value.
    uint32_t subject = 0;
    QString from, to;
    for (const auto& [name, value] : args.values) {
        if (name == "--out") out = value;
        // Parsed here only to refuse a bad value early. The result is dropped, and the library
        // reader gets the option through args.
        std::chrono::milliseconds wait{0};
        if (name == "--server-wait" && !ParseWait(value, wait)) {
            return UsageError("report", kWaitExpected + value);
        }
        if (name == "--subject" && !ParseNumber(value, 1, 0xFFFFFFFFu, subject)) {
            return UsageError("report", "--subject: expected a subject number, got " + value);
        }
        if (name == "--from" || name == "--to") {
            // Parsed and written back, so the report gets a real day in one form: 2024-02-29
            // passes, 2024-02-30 is refused.
            const QDate date = QDate::fromString(QString::fromStdString(value), Qt::ISODate);
            if (!date.isValid()) {
                return UsageError("report", name + ": expected a date YYYY-MM-DD, got " + value);
            }
            (name == "--from" ? from : to) = date.toString(Qt::ISODate);
        }
        if (name == "--power" && !ParsePower(value, formula, error)) {
            return UsageError("report", error);
        }
    }
    // Needed for both kinds of report, so it is checked before they part.
    if (out.empty()) return UsageError("report", "--out: expected a file name");
    if (subject != 0) {
        if (!args.positional.empty()) {
            return UsageError("report", "expected either FILE or --subject N");
        }
        return WriteAthleteReport(args, subject, from, to, out);
    }
    if (args.positional.size() != 1) return UsageError("report", "expected one FILE");
    const std::string path = args.positional[0];
    ResultSet series;
    if (!LoadResult(path, series)) return kFailed;
    SeriesStatistics statistics;
    int32_t code = 0;
    // Done before the Qt application is made: a series that cannot be evaluated ends here, with
    // its code turned into a message.
    if (!SeriesStatistics::Compute(series, formula, statistics, code)) {
        ReportLoadFailure(path, code);
        return kFailed;
    }
    const auto app = OffscreenGui::Start();
    // Takes the file name alone, as the title below does, without the folders of the path.
    SeriesReport report(series, statistics, formula, QString::fromStdString(BaseName(path)));
    return WritePdf(out, report,
                    QStringLiteral("BrumoTimerQv %1").arg(QString::fromStdString(BaseName(path))));
}

}  // namespace brumo::cli
