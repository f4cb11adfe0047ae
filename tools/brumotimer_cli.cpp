// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli: the station without a window. Uses the same document,
// controller, device link and files as the GUI; one file a command
// (tools/cli/*Command.cpp).
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/ProcessStart.h"
#ifdef BRUMO_WITH_DISPLAY
#include "language/InterfaceTranslation.h"
#endif
#include "tools/cli/CliArgs.h"
#include "tools/cli/Commands.h"

namespace {

// The athlete library needs Qt: a build without it has no such command.
#ifdef BRUMO_WITH_DISPLAY
#define BRUMO_LIBRARY_HELP                                                               \
    "  library   the athlete library: athletes, history, import, check, export, merge\n" \
    "  session   a testing day's sessions: start, list, show\n"                           \
    "  report    write a result file's series as a PDF report\n"                         \
    "  export    write result files as a spreadsheet (CSV in UTF-8, XLSX)\n"
#else
#define BRUMO_LIBRARY_HELP ""
#endif

const char kMainHelp[] =
    "Usage: brumotimer-cli COMMAND [options]\n"
    "\n"
    "The measuring station for vertical jumps on the command line: the timing\n"
    "device, result files, the athlete library, reports and spreadsheets.\n"
    "\"brumotimer-cli COMMAND --help\" says more of each command.\n"
    "\n"
    "Commands:\n"
    "  ports     list the serial ports: COM<n>, device path, friendly name\n"
    "  find      search the timing device and print its port\n"
    "  measure   measure a series of jumps\n"
    "  show      print a result file with recomputed values and statistics\n"
    "  render    draw a result file as the station shows it, into a PNG\n"
    "  recover   write the series of a run that ended unsaved into a result file\n"
    "  demo-settings  make the demo's settings file (scripts/run.sh uses it)\n" BRUMO_LIBRARY_HELP
    "\n"
    "Options:\n"
    "  --help    print this text\n"
    "  --version print the version\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace brumo::cli;
    brumo::ProcessStart::IgnoreFileSizeSignal();
    // A closed pipe is a write error to handle, not the end of a measurement.
    std::signal(SIGPIPE, SIG_IGN);
#ifdef BRUMO_WITH_DISPLAY
    // The user's language, as the window speaks it (Japanese under the C
    // locales); the lines meant for programs never change.
    const brumo::InterfaceTranslation translation(brumo::InterfaceLanguages::FromProcess());
#endif
    if (argc < 2) return UsageError(nullptr, "expected a COMMAND");
    const std::string command = argv[1];
    if (IsHelp(command)) return std::fputs(kMainHelp, stdout), kOk;
    if (command == "--version") return std::printf("brumotimer-cli %s\n", BRUMO_VERSION), kOk;
    if (command == "ports") return Ports(argc - 2, argv + 2);
    if (command == "find") return Find(argc - 2, argv + 2);
    if (command == "measure") return Measure(argc - 2, argv + 2);
    if (command == "show") return Show(argc - 2, argv + 2);
    if (command == "render") return Render(argc - 2, argv + 2);
    if (command == "recover") return Recover(argc - 2, argv + 2);
    if (command == "demo-settings") return DemoSettings(argc - 2, argv + 2);
#ifdef BRUMO_WITH_DISPLAY
    if (command == "library") return Library(argc - 2, argv + 2);
    if (command == "session") return Session(argc - 2, argv + 2);
    if (command == "report") return Report(argc - 2, argv + 2);
    if (command == "export") return Export(argc - 2, argv + 2);
#endif
    return UsageError(nullptr, "unknown command \"" + command + "\"");
}
