// SPDX-License-Identifier: GPL-3.0-or-later
// A series' start time, the series' own type: the six fields the files hold
// (two-digit year, month, day, hour, minute, second; all 0 until stamped)
// and every text the station makes of it or reads back, so the century and
// the forms live in one place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brumo {

struct StartTime : std::array<uint8_t, 6> {
    // The four-digit year: this century's.
    int Year() const { return 2000 + (*this)[0] % 100; }
    // "2026-12-17 09:30:00": the library's and the exports' form.
    std::string Iso() const;
    // Reads the Iso form back; false for any other text.
    static bool ParseIso(std::string_view text, StartTime& t);
    // "2026/12/17 09:30:00": the form reports show.
    std::string Shown() const;
    // "26/12/17 09:30:00": the result file's header line.
    std::string FileText() const;
    // Reads the FileText form back (the result file's header, 17 characters
    // or more); false for a field out of range.
    static bool ParseFileText(std::string_view text, StartTime& t);
    // "20261217": a date in a file name; with `withTime` "20261217-093000".
    std::string Stamp(bool withTime) const;
};

}  // namespace brumo
