// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli recover: the series a run left unsaved, written out.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/SeriesJournal.h"
#include "platform/TextCatalog.h"
#include "session/ResultFileTexts.h"
#include "session/SeriesFiler.h"
#include "session/StationSession.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliLibrary.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/PipeReplySink.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Turns the series left in the data folder's journal into a result file. The session supplies the
// settings and the data folder; the journal is opened for reading, asked whether it holds
// something to recover, and then given to the filer, which writes the file and returns a text and
// the path. Messages go to stderr and the path to stdout, so a script can pick it up. Finding
// nothing counts as success, a journal that cannot be opened as failure.
const char kRecoverHelp[] =
    "Usage: brumotimer-cli recover [--out FILE] [--force]\n"
    "Writes the series that the journal in the data folder holds and that was\n"
    "never saved (a window or a measure run that ended before saving) as a result\n"
    "file, and prints its path. Without --out the file goes into the data folder's\n"
    "\"recovered\" folder, named after the series' start time. With nothing to\n"
    "recover it says so (status 0).\n"
    "  --out FILE     the result file (\".csv\" added to a name without '.')\n"
    "  --force        replace FILE when it exists (refused otherwise)\n";

}  // namespace

int Recover(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--out"}, {"--force"}, args, error)) {
        return UsageError("recover", error);
    }
    if (args.help) return std::fputs(kRecoverHelp, stdout), kOk;
    if (!args.positional.empty()) {
        return UsageError("recover", "unexpected argument " + args.positional[0]);
    }
    std::string out;
    // Only --out takes a value here, so the name needs no check.
    for (const auto& [name, value] : args.values) {
        if (value.empty()) return UsageError("recover", "--out: expected a file name");
        out = ResultFileTexts::ResultPath(value);
    }
    const bool force =
        std::find(args.flags.begin(), args.flags.end(), "--force") != args.flags.end();
    TerminalHost host;
    PipeReplySink sink;
    StationSession session(host, sink);
    if (!session.LoadSettings()) return kFailed;
    SeriesJournal journal;
    int openError = 0;
    // Only read: a journal that cannot be written is recovered all the same.
    const SeriesJournal::OpenResult opened =
        journal.Open(session.DataFolder(), openError, SeriesJournal::Access::kRead);
    // kReadOnly is as good as kOpened, since the journal only has to be read.
    if (opened != SeriesJournal::OpenResult::kOpened &&
        opened != SeriesJournal::OpenResult::kReadOnly) {
        std::fprintf(stderr, "%s\n",
                     TerminalHost::ForTerminal(journal.OpenText(opened, openError, false)).c_str());
        return kFailed;
    }
    const JournalContents& found = journal.Found();
    // Asked before --out is checked: with nothing to recover, an unusable FILE does not matter and
    // the status stays kOk.
    if (!found.NeedsRecovery()) {
        std::fprintf(
            stderr, "%s\n",
            TerminalHost::ForTerminal(Tr("Cli", "復元する計測結果はありません。")).c_str());
        return kOk;
    }
    // Without --out there is no named file to check; the empty name goes on to KeepFound, and path
    // tells where the series went.
    if (!out.empty() && !CheckOut(out, force)) return kFailed;
    SeriesFiler filer(session.DataFolder());
    CliLibrary library;
    filer.SetIndex(library.Open(std::string(), session.DataFolder()));
    std::string said, path;
    const bool written = filer.KeepFound(journal, said, out, &path);
    // Printed on success and failure alike; written decides the status afterwards.
    std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(said).c_str());
    if (!written) return kFailed;
    std::printf("%s\n", path.c_str());
    return kOk;
}

}  // namespace brumo::cli
