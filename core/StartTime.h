// SPDX-License-Identifier: GPL-3.0-or-later
// A series' start time as the files hold it (two-digit year, month, day,
// hour, minute, second) and every text the station makes of it or reads
// back: one place for the century and the forms.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brumo {

class StartTime {
public:
    using Fields = std::array<uint8_t, 6>;

    // The four-digit year: this century's.
    static int Year(const Fields& t) { return 2000 + t[0] % 100; }
    // "2026-12-17 09:30:00": the library's and the exports' form.
    static std::string Iso(const Fields& t);
    // Reads the Iso form back; false for any other text.
    static bool ParseIso(std::string_view text, Fields& t);
    // "2026/12/17 09:30:00": the form reports show.
    static std::string Shown(const Fields& t);
    // "26/12/17 09:30:00": the result file's header line.
    static std::string FileText(const Fields& t);
    // "20261217": a date in a file name; with `withTime` "20261217-093000".
    static std::string Stamp(const Fields& t, bool withTime);
};

}  // namespace brumo
