// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli find: the device search, its port printed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/CBrumoTimerQvDoc.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliDevice.h"
#include "tools/cli/Commands.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Loads the station's settings, hands them to the device search and prints the port it finds as
// COM<n>. Each step that fails ends the command with kFailed, so stdout has a line only when a
// device was found.
const char kFindHelp[] =
    "Usage: brumotimer-cli find\n"
    "Asks each likely port to identify itself and prints the device's COM<n>.\n";

}  // namespace

int Find(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {}, {}, args, error)) return UsageError("find", error);
    if (args.help) return std::fputs(kFindHelp, stdout), kOk;
    if (!args.positional.empty()) {
        return UsageError("find", "unexpected argument " + args.positional[0]);
    }
    TerminalHost host;
    CBrumoTimerQvDoc doc(host);
    // The document is opened for its settings alone: the search takes them as input, so it cannot
    // run when they fail to load.
    if (!doc.OnNewDocument()) return kFailed;
    CPulsewrightLib device;
    uint8_t port = 0;
    uint32_t baud = 0;
    if (!FindDevice(doc.Settings(), device, port, baud)) return kFailed;
    std::printf("COM%d\n", port);
    return kOk;
}

}  // namespace brumo::cli
