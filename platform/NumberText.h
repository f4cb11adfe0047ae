// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers to and from text exactly as the C library of the Windows stations
// converts them (32-bit long), independent of the process locale: a GUI
// that sets the user's locale must not turn "0.500" into "0,500".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo {

class NumberText {
public:
    // White space, optional sign, digits up to the first other byte; no
    // digits give 0. Out-of-range values saturate as strtol/strtoul do.
    static int32_t Atoi(std::string_view text);
    static int64_t Atoll(std::string_view text);
    // strtoul with a 32-bit result: a minus sign negates modulo 2^32.
    static uint32_t Strtoul32(std::string_view text);
    // An unsigned 32-bit decimal that is the whole of `text`: digits only
    // (no sign, no space), or none.
    static std::optional<uint32_t> Digits(std::string_view text);
    // strtod in the "C" locale: the longest prefix that is a number; else 0.
    static double Strtod(std::string_view text);
    // A decimal number that is the whole of `text` (spaces around it
    // allowed) and finite; false for anything else ("1.9x1", "", "inf",
    // "0x10", a NUL inside).
    static bool WholeDecimal(std::string_view text, double& value);

    // "%.3f" and "%g" in the "C" locale; Fixed is "%.<decimals>f".
    static std::string Fixed3(double value) { return Fixed(value, 3); }
    static std::string Fixed(double value, int decimals);
    // "2,5,9": whole numbers joined by `separator` ("" for none).
    static std::string Joined(const std::vector<uint32_t>& values, char separator);
    static std::string General(double value);
};

}  // namespace brumo
