// SPDX-License-Identifier: GPL-3.0-or-later
// A person's name as typed (UTF-8) and as the station's files hold it (code
// page 932). A name the code page holds is kept as its bytes alone; any
// other name keeps its nearest form in the files (é → e, ß → ss, a
// character with no likeness → '?') and the whole name beside it, in the
// library, the journal, the profile and a station comment line of the file.
#pragma once

#include <string>
#include <string_view>

namespace brumo {

class PersonName {
public:
    // The file's form of `utf8`; true when it holds the name exactly.
    static bool FileForm(std::string_view utf8, std::string& cp932);
    // Splits a typed name into the file's bytes and the whole name (empty
    // when the bytes say it all). True when the two differ (said once).
    static bool Take(std::string_view utf8, std::string& cp932, std::string& whole);
    // What a person reads: the whole name, else the file's bytes shown.
    static std::string Shown(std::string_view cp932, std::string_view whole);
    // Whether `whole` still belongs to `cp932` (a file edited elsewhere
    // may carry a stale comment line).
    static bool Belongs(std::string_view whole, std::string_view cp932);
};

}  // namespace brumo
