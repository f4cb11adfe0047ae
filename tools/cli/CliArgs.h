// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's conventions, shared by every command: exit statuses,
// usage texts and errors that name what was wrong, options as --opt VALUE or
// --opt=VALUE.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brumo::cli {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;
// A command asked of a club's server, answered from the station's local
// copy because the server did not answer (said on stderr).
inline constexpr int kLocalCopy = 3;

// A usage error: one line naming what was wrong (`command` null for the
// program itself), then "Try 'brumotimer-cli COMMAND --help'."; kUsage.
int UsageError(const char* command, const std::string& what);

bool IsHelp(const std::string& a);

// Options of one command: flags, options with a value (--opt VALUE or
// --opt=VALUE) and positional arguments. --help and -h count only where an
// option is expected, never as another option's value.
struct ParsedArgs {
    bool help = false;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;
};

bool ParseArgs(int argc, char** argv, const std::vector<std::string>& withValue,
               const std::vector<std::string>& flags, ParsedArgs& out, std::string& error);

bool ParseNumber(const std::string& text, uint64_t min, uint64_t max, uint32_t& out);
// A wait for a club's server in seconds ("1", "0.5"), 0.1..600.
bool ParseWait(const std::string& text, std::chrono::milliseconds& out);
// The usage error of a --server-wait that is not one.
inline constexpr const char* kWaitExpected = "--server-wait: expected seconds, 0.1..600, got ";
// A picture size "WIDTHxHEIGHT", 200..10000 each.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace brumo::cli
