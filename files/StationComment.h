// SPDX-License-Identifier: GPL-3.0-or-later
// The station's own comment lines in a result file: "!brumo:<key>=<value>",
// right after the column units, the value UTF-8 percent-encoded, so the line
// is plain ASCII without control bytes (a value with a line break cannot
// split it). Readers that know nothing of them skip them as comments.
#pragma once

#include <string>
#include <string_view>

namespace brumo {

class StationComment {
public:
    static constexpr std::string_view kPrefix = "!brumo:";
    static constexpr const char* kName = "name";
    static constexpr const char* kMode = "mode";      // "rebound"
    static constexpr const char* kBreaks = "breaks";  // jump numbers, "2,5"
    // The jump type's code where the mode does not say it ("sj"), a drop
    // jump's box height in cm and a timed test's seconds.
    static constexpr const char* kType = "type";
    static constexpr const char* kDrop = "drop";
    static constexpr const char* kSeconds = "seconds";
    // A drop jump's landings from the box, in microseconds ("12345678,...").
    static constexpr const char* kDrops = "drops";
    // The instants in microseconds as the device gave them ("12345678,..."),
    // at least kInstantsPerLine a line and on at most kMicrosecondLines lines
    // (readers pass over 50 comment lines in a row at most): the data lines
    // hold milliseconds, and every height read back must be the one they show.
    static constexpr const char* kMicroseconds = "us";
    static constexpr size_t kInstantsPerLine = 2000;
    static constexpr size_t kMicrosecondLines = 16;

    static std::string Line(std::string_view key, std::string_view value);
    // False for a line that is not one of ours or whose value is not clean
    // UTF-8 text (bad escapes, control characters).
    static bool Parse(std::string_view line, std::string& key, std::string& value);
};

}  // namespace brumo
