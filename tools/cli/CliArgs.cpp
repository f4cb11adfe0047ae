// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/CliArgs.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace brumo::cli {

// A usage error: the problem on one line, then where the usage is.
int UsageError(const char* command, const std::string& what) {
    if (command == nullptr) {
        std::fprintf(stderr, "brumotimer-cli: %s\nTry 'brumotimer-cli --help'.\n", what.c_str());
    } else {
        std::fprintf(stderr, "brumotimer-cli %s: %s\nTry 'brumotimer-cli %s --help'.\n", command,
                     what.c_str(), command);
    }
    return kUsage;
}

bool IsHelp(const std::string& a) {
    return a == "-h" || a == "--help";
}

// Reads the arguments left to right and stops at the first bad option: error then names it, and
// out keeps what was read before it, so out is complete only on true.
bool ParseArgs(int argc, char** argv, const std::vector<std::string>& withValue,
               const std::vector<std::string>& flags, ParsedArgs& out, std::string& error) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (IsHelp(a)) {
            out.help = true;
            continue;
        }
        // A lone "-" and an empty argument are positional; anything longer with a leading dash
        // must be a known option, so "-5" is refused unless listed.
        if (a.size() < 2 || a[0] != '-') {
            out.positional.push_back(a);
            continue;
        }
        std::string name = a, value;
        bool inlineValue = false;
        // Only long options split at the first '=': "--size=800x600" gives "--size" and "800x600",
        // while "--size=" gives an empty value that still counts as one.
        if (size_t eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        // A flag written with a value, as "--flag=1", does not match here and ends as an unknown
        // option unless it is also listed in withValue.
        if (known(flags, name) && !inlineValue) {
            out.flags.push_back(name);
        } else if (known(withValue, name)) {
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    error = name + ": expected a value";
                    return false;
                }
                value = argv[++i];
            }
            // A repeated option is kept each time, in the order given.
            out.values.emplace_back(name, value);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

bool ParseNumber(const std::string& text, uint64_t min, uint64_t max, uint32_t& out) {
    // strtoull would skip leading blanks and accept a sign, turning "-1" into a huge number, so
    // the first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success; an old value would refuse
    // a good number.
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool ParseWait(const std::string& text, std::chrono::milliseconds& out) {
    if (text.empty() || ((text[0] < '0' || text[0] > '9') && text[0] != '.')) return false;
    double seconds = 0;  // a '.' whatever the locale says
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size() || !(seconds >= 0.1 && seconds <= 600.0))
        return false;
    // Adding 0.5 before the cut rounds to the nearest millisecond: "1.2346" gives 1235.1 and so
    // 1235.
    out = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    uint32_t w = 0, h = 0;
    const size_t x = text.find('x');
    // Splits at the first 'x'; in "800x600x2" the height text is "600x2", which ParseNumber
    // refuses for its trailing characters.
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), 200, 10000, w) ||
        !ParseNumber(text.substr(x + 1), 200, 10000, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace brumo::cli
