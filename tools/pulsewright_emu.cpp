// SPDX-License-Identifier: GPL-3.0-or-later
// pulsewright-emu: the timing device on a pseudo-terminal, for running the
// station without the hardware.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tools/emulator/DeviceEmulator.h"

namespace {

// Printed to stdout for --help and to stderr after a bad option. The defaults quoted here are
// plain text: main sets only the COM number, 9, and the rest stay as EmulatorOptions has them, so
// a changed default must be edited here as well.
const char kUsage[] =
    "Usage: pulsewright-emu [options]\n"
    "\n"
    "Opens a pseudo-terminal that answers like the timing device and registers\n"
    "it in the ports folder as COM<n>; the registration is removed on exit.\n"
    "Prints \"COM<n> <device path>\" when ready; ends on SIGINT, SIGTERM, SIGHUP\n"
    "or when a script hangs up.\n"
    "\n"
    "Options:\n"
    "  --com N              register as COM<N> (1..255, default 9)\n"
    "  --name TEXT          friendly name (default \"qelmira USB UART\")\n"
    "  --ports DIR          ports folder (default: the user's data folder)\n"
    "  --identity TEXT      answer to QVID (default PulsewrightQv)\n"
    "  --silent             answer nothing (a port without the device)\n"
    "  --flight MIN-MAX     flight time range in ms (default 300-600)\n"
    "  --wait MIN-MAX       wait from STAR to take-off in ms (default 400-1200)\n"
    "  --contact MIN-MAX    rebound jumps: armed again within this many ms of a\n"
    "                       landing, the take-off follows that long after it\n"
    "  --drop-contact MIN-MAX  drop jumps: after the wait a landing from the box,\n"
    "                       the take-off this many ms after it\n"
    "  --seed N             random seed (default 1)\n"
    "  --blip P             chance 0..1 of an unweighting blip before a jump\n"
    "  --counter-start N    first value of the 32-bit microsecond counter\n"
    "  --tout MS            armed without a take-off for MS ms: reply TOUT\n"
    "  --script FILE        play timed replies from FILE instead of jumps\n"
    "  --verbose            log what is received and sent on stderr\n";

// Takes "MIN-MAX" in whole numbers. "300-300" passes and gives a fixed value, while "600-300" and
// a lone "300" fail. The outputs are written only on success, so both bounds change together or
// not at all.
bool Range(const char* text, uint32_t& lo, uint32_t& hi) {
    unsigned a = 0, b = 0;
    if (std::sscanf(text, "%u-%u", &a, &b) != 2 || a > b) return false;
    lo = a;
    hi = b;
    return true;
}

// Unlike Range, this writes v even when it returns false, so callers must check the result. An
// overflowing number becomes the largest unsigned long long and fails against the smaller limits
// used here. The minus sign needs its own test because strtoull accepts it and wraps the value
// into the unsigned range.
bool Number(const char* text, unsigned long long max, unsigned long long& v) {
    char* end = nullptr;
    v = std::strtoull(text, &end, 10);
    return *text != '\0' && *end == '\0' && v <= max && text[0] != '-';
}

}  // namespace

// Turns the arguments into EmulatorOptions, blocks the ending signals, starts the emulator and
// then only waits for a signal or the end of a script that hangs up. Exit code 2 means a bad
// option or script, 1 a failed start, and 0 a normal end or --help.
int main(int argc, char** argv) {
    brumo::EmulatorOptions o;
    o.com = 9;
    o.endExclusiveOfGone = true;  // a station killed while it held the line leaves it usable
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Null when the option is the last argument. The options without a value are tested first,
        // so they still work in that position.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        bool ok = true;
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--silent") {
            o.answers = false;
            continue;
        } else if (a == "--verbose") {
            o.verbose = true;
            continue;
        } else if (v == nullptr) {
            ok = false;
        } else if (a == "--com") {
            ok = Number(v, 255, n) && n >= 1;
            // Stored before ok is looked at; a number out of range does no harm because the check
            // after the chain exits.
            o.com = static_cast<int>(n);
        } else if (a == "--name") {
            o.name = v;
        } else if (a == "--ports") {
            o.portsFolder = v;
        } else if (a == "--identity") {
            o.identity = v;
        } else if (a == "--flight") {
            ok = Range(v, o.flightMinMs, o.flightMaxMs);
        } else if (a == "--wait") {
            ok = Range(v, o.waitMinMs, o.waitMaxMs);
        } else if (a == "--contact") {
            ok = Range(v, o.contactMinMs, o.contactMaxMs);
        } else if (a == "--drop-contact") {
            ok = Range(v, o.dropContactMinMs, o.dropContactMaxMs);
        } else if (a == "--seed") {
            ok = Number(v, 0xFFFFFFFFull, n);
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--blip") {
            char* end = nullptr;
            o.blipChance = std::strtod(v, &end);
            // "nan" is turned down too, since both comparisons are false for it.
            ok = *end == '\0' && o.blipChance >= 0.0 && o.blipChance <= 1.0;
        } else if (a == "--counter-start") {
            ok = Number(v, 0xFFFFFFFFull, n);
            o.counterStart = static_cast<uint32_t>(n);
        } else if (a == "--tout") {
            ok = Number(v, 3600000, n);
            // The limit of 3600000 ms is one hour.
            o.toutAfterMs = static_cast<uint32_t>(n);
        } else if (a == "--script") {
            std::ifstream in(v, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            // A file that cannot be opened skips Parse, so the message below picks the system's
            // error text instead of the parser's.
            if (!in || !brumo::EmulatorScript::Parse(text.str(), o.script, error)) {
                std::fprintf(stderr, "pulsewright-emu: %s: %s\n", v,
                             in ? error.c_str() : std::strerror(errno));
                return 2;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "pulsewright-emu: bad option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
        // Steps over the value just used. With "--silent --com 12", --silent continues without
        // this step, then --com at index 2 uses index 3 and the loop goes on at 4.
        ++i;
    }

    // Signals are taken by sigtimedwait below, so the registration is always removed.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // Must come before the emulator is created and started: new threads inherit the mask, and a
    // thread with these signals unblocked could receive one and end the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    brumo::DeviceEmulator emulator(o);
    if (int err = emulator.Start(); err != 0) {
        std::fprintf(stderr, "pulsewright-emu: cannot start: %s\n", std::strerror(err));
        return 1;
    }
    std::printf("COM%d %s\n", o.com, emulator.SlavePath().c_str());
    // Output to a pipe is held in a buffer, so without the flush a program waiting for the ready
    // line would not see it while the loop runs.
    std::fflush(stdout);
    // The empty check must come first, as back() on an empty script is undefined. Only a hang-up
    // as the last step counts; other scripts leave the emulator running until a signal.
    const bool hangsUp = !o.script.empty() && o.script.back().kind ==
                                                  brumo::ScriptStep::Kind::kHangup;
    timespec tick{0, 50 * 1000 * 1000};
    while (true) {
        // Returns the signal number, or -1 when the 50 ms pass without one. The wait also paces
        // the loop, so a finished script is noticed within about one tick.
        if (sigtimedwait(&signals, nullptr, &tick) > 0) break;
        if (hangsUp && emulator.ScriptDone()) break;
    }
    emulator.Stop();
    return 0;
}
