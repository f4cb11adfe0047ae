// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli ports: the present serial ports.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PortCatalog.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/Commands.h"

namespace brumo::cli {
namespace {

// Checks the command line before asking for the ports, then prints the default catalog's entries,
// one line each; an empty list prints nothing and still ends with kOk.
const char kPortsHelp[] =
    "Usage: brumotimer-cli ports\n"
    "Lists the present serial ports, one a line: COM<n>, device path and\n"
    "friendly name, tab-separated.\n";

}  // namespace

int Ports(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    // Both lists are empty: the command has neither options with a value nor flags of its own.
    if (!ParseArgs(argc, argv, {}, {}, args, error)) return UsageError("ports", error);
    if (args.help) return std::fputs(kPortsHelp, stdout), kOk;
    if (!args.positional.empty()) {
        return UsageError("ports", "unexpected argument " + args.positional[0]);
    }
    for (const PortEntry& e : PortCatalog::Default().List()) {
        // An entry with number 3 starts its line with COM3 and a tab.
        std::printf("COM%d\t%s\t%s\n", e.number, e.devicePath.c_str(), e.friendlyName.c_str());
    }
    return kOk;
}

}  // namespace brumo::cli
