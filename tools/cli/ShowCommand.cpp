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
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"

namespace brumo::cli {
namespace {

const char kShowHelp[] =
    "usage: brumotimer-cli show FILE\n"
    "Prints the subject, the data lines recomputed from the instants and the\n"
    "statistics of a result file.\n";

}  // namespace

int Show(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {}, {}, args, error)) return UsageError("show", error, kShowHelp);
    if (args.help) return std::fputs(kShowHelp, stdout), kOk;
    if (args.positional.size() != 1) return UsageError("show", "expected one FILE", kShowHelp);
    ResultSet series;
    if (!LoadResult(args.positional[0], series)) return kFailed;
    std::printf("番号：%d %s (%.2f kg) 試技番号：%d\n", static_cast<int32_t>(series.subjectNumber),
                PersonName::Shown(series.subjectName, series.personName).c_str(), static_cast<double>(series.subjectWeightKg),
                static_cast<int32_t>(series.trialNumber));
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) PrintDataLine(series, k);
    PrintStatistics(series);
    return kOk;
}

}  // namespace brumo::cli
