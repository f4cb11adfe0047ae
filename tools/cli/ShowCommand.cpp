// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli show: a result file with recomputed values and statistics.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ResultSet.h"
#include "platform/Cp932.h"
#include "platform/PersonName.h"
#include "platform/TextCatalog.h"
#include "session/StationSession.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/PipeReplySink.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Reads one result file, has a private StationSession adopt its series and prints it again from
// there. The session is what allows the same checks and calculations as a normal load, although no
// device is involved. Output runs from a header through the lines of each jump to the statistics,
// all taken from the adopted series and not from the loaded one. A file that can't be loaded or
// adopted prints nothing on stdout.
const std::string kShowHelp =
    std::string(
        "Usage: brumotimer-cli show FILE [--power NAME]\n"
        "Prints the subject, the data lines recomputed from the instants and the\n"
        "statistics of a result file. A rebound series adds \"!contact,S,rj,INDEX\"\n"
        "(or \"!contact,-\" for a jump without a contact time) after each data line.\n") +
    kPowerHelp;

}  // namespace

int Show(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--power"}, {}, args, error)) return UsageError("show", error);
    if (args.help) return std::fputs(kShowHelp.c_str(), stdout), kOk;
    // Exactly one file: none and two are both usage errors.
    if (args.positional.size() != 1) return UsageError("show", "expected one FILE");
    PowerFormula formula = PowerFormula::kNone;
    for (const auto& [name, value] : args.values) {
        if (name == "--power" && !ParsePower(value, formula, error)) {
            return UsageError("show", error);
        }
    }
    ResultSet loaded;
    if (!LoadResult(args.positional[0], loaded)) return kFailed;
    // Taken as the load command takes it, by a session of its own (no
    // settings file read, no link opened).
    TerminalHost host;
    PipeReplySink sink;
    StationSession session(host, sink);
    // Set before the series is adopted, so the session already has the formula when it takes the
    // series in. The print calls below are given the same one.
    session.SetPowerFormula(formula);
    // The loaded series is moved into the session, so `loaded` must not be read after this. A
    // refusal leaves its reason in `code`, which ReportLoadFailure gets with the file name.
    if (int32_t code = 0; !session.Controller().AdoptSeries(std::move(loaded), true, code)) {
        ReportLoadFailure(args.positional[0], code);
        return kFailed;
    }
    // Refers to the series inside `session`, so it is valid as long as that object is.
    const ResultSet& series = session.Series();
    // The header is for people (their language); the data lines are for programs.
    std::printf("%s%d %s (%.2f kg) %s%d\n", Tr("MainViewDisplay", "番号：").c_str(),
                static_cast<int32_t>(series.subjectNumber),
                PersonName::Shown(series.subjectName, series.personName).c_str(),
                static_cast<double>(series.subjectWeightKg),
                Tr("MainViewDisplay", "試技番号：").c_str(),
                static_cast<int32_t>(series.trialNumber));
    // Jumps are numbered from 1, hence the `<=`. A file with no jumps skips the loop and goes
    // straight to the statistics. The first three lines of each jump come in the same order as in
    // a running session, so one reader can take both.
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
        PrintDataLine(series, k);
        PrintReboundLine(series, k);
        PrintDropLine(series, k);
        PrintPowerLine(series, k, formula);
    }
    PrintStatistics(series);
    PrintPowerStatistics(series, formula);
    PrintBosco(series);
    return kOk;
}

}  // namespace brumo::cli
