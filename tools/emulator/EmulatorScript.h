// SPDX-License-Identifier: GPL-3.0-or-later
// A script of timed replies for the device emulator, one step a line:
//   # comment
//   expect CMD        wait until the device has received CMD (once more)
//   sleep MS          pause
//   send TEXT         write TEXT as one chunk; \r \n \t \\ \xHH escapes
//   putd USER TIME    write "PUTD,%3d,%3d,%lu" CR LF with the next capture number
//   answers on|off    answer commands (OK, NG, the identity) or stay silent
//   hangup            close the line, as an unplugged device does
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brumo {

struct ScriptStep {
    enum class Kind { kExpect, kSleep, kSend, kPutd, kAnswers, kHangup };
    Kind kind = Kind::kSleep;
    std::string text;     // expect: command; send: bytes
    uint32_t value = 0;   // sleep: ms; putd: user; answers: 1 on / 0 off
    uint32_t timeUs = 0;  // putd
};

class EmulatorScript {
public:
    // Parses script text; false with a message naming the line on error.
    static bool Parse(const std::string& text, std::vector<ScriptStep>& steps,
                      std::string& error);
    // Turns \r \n \t \\ \xHH escapes into bytes; false on a bad escape.
    static bool Unescape(const std::string& in, std::string& out);
    // The reverse, for logs.
    static std::string Escape(const std::string& bytes);
};

}  // namespace brumo
