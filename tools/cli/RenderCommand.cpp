// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli render: a result file drawn as the station shows it, into a PNG.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/StationSession.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/PipeReplySink.h"
#include "tools/cli/TerminalHost.h"

#ifdef BRUMO_WITH_DISPLAY
#include "tools/cli/RenderPicture.h"
#endif

namespace brumo::cli {
namespace {

// Draws a result file into a PNG without opening a link to the device. The options are checked
// first, then the file is read, the settings are loaded and the power formula is set; after that
// the session's controller adopts the series, and its document and statistics go to RenderPicture.
// Wrong usage ends before the result file is read, and later failures return kFailed. A build
// without BRUMO_WITH_DISPLAY takes the same steps and then reports that it cannot draw.
const char kRenderHelp[] =
    "Usage: brumotimer-cli render FILE --png OUT.png [--size WIDTHxHEIGHT] [--power NAME]\n"
    "Loads a result file as the station's load command does (subject and series\n"
    "size from the file, automatic graph ranges from its data, graphs and display\n"
    "rows from the settings file) and writes the main view's picture at that\n"
    "client size (default 1024x768) as PNG. Needs no display server.\n"
    "  --power NAME   the power graph and a power column in watts by a formula:\n"
    "                 none (default), sayers-cmj, sayers-sj, harman, lewis\n";

}  // namespace

int Render(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--png", "--size", "--power"}, {}, args, error)) {
        return UsageError("render", error);
    }
    if (args.help) return std::fputs(kRenderHelp, stdout), kOk;
    if (args.positional.size() != 1) return UsageError("render", "expected one FILE");
    std::string png;
    // The size when --size is absent; 800x600 would make these 800 and 600.
    int width = 1024, height = 768;
    PowerFormula formula = PowerFormula::kNone;
    for (const auto& [name, value] : args.values) {
        if (name == "--png") png = value;
        // ParsePower puts its own reason into error, while the text for a bad --size is made here.
        if (name == "--power" && !ParsePower(value, formula, error)) {
            return UsageError("render", error);
        }
        if (name == "--size" && !ParseSize(value, width, height)) {
            return UsageError("render",
                              "--size: expected WIDTHxHEIGHT, 200..10000 each, got " + value);
        }
    }
    // Also catches a missing --png, because png starts empty.
    if (png.empty()) return UsageError("render", "--png: expected a file name");
    const std::string path = args.positional[0];
    ResultSet series;
    if (!LoadResult(path, series)) return kFailed;
    TerminalHost host;
    PipeReplySink sink;
    StationSession session(host, sink);
    if (!session.LoadSettings()) return kFailed;
    // Comes before AdoptSeries, as the statistics are taken from the controller below with no
    // further step.
    session.SetPowerFormula(formula);
    // Taken as the load command takes it, by the session's controller (no
    // link is opened).
    int32_t code = 0;
    // The series is moved away here and must not be used afterwards: the failure text needs only
    // path, and the drawing uses the session's document.
    if (!session.Controller().AdoptSeries(std::move(series), true, code)) {
        ReportLoadFailure(path, code);
        return kFailed;
    }
#ifdef BRUMO_WITH_DISPLAY
    if (!RenderPicture::Write(session.Document(), session.Controller().Statistics(), host, width,
                              height, png, error)) {
        std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(error).c_str());
        return kFailed;
    }
    // Reached only after the file was written, so a name on stdout means the PNG is there.
    std::printf("%s\n", png.c_str());
    return kOk;
#else
    (void)width;
    (void)height;
    std::fputs("brumotimer-cli render: built without the display layer\n", stderr);
    return kFailed;
#endif
}

}  // namespace brumo::cli
