// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StartTime.h"

#include <cstdio>

#include "platform/NumberText.h"

namespace brumo {

// Turns a start time's six fields into the station's text forms and reads two of those forms back
// into fields. The two readers write the caller's value only after the whole text has passed, so a
// false return leaves it as it was.
std::string StartTime::Iso() const {
    const StartTime& t = *this;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", Year(), t[1], t[2], t[3], t[4],
                  t[5]);
    return text;
}

bool StartTime::ParseIso(std::string_view text, StartTime& t) {
    // Fixed columns: digits where digits belong, the marks between them.
    static constexpr std::string_view kForm = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kForm.size()) return false;
    for (size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return false;
    }
    // Reading starts at column 2, so the century is left out: "2026-12-17" gives 26, 12, 17, and
    // Year() adds the 2000 again.
    auto two = [&](size_t at) {
        return static_cast<uint8_t>((text[at] - '0') * 10 + (text[at + 1] - '0'));
    };
    t = StartTime{{two(2), two(5), two(8), two(11), two(14), two(17)}};
    return true;
}

std::string StartTime::Shown() const {
    const StartTime& t = *this;
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u %02u:%02u:%02u", Year(), t[1], t[2], t[3], t[4],
                  t[5]);
    return text;
}

std::string StartTime::FileText() const {
    const StartTime& t = *this;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", t[0], t[1], t[2], t[3], t[4],
                  t[5]);
    return text;
}

// The remainders hold each field to two digits, so a stamp is 8 characters long, or 15 with the
// time.
std::string StartTime::Stamp(bool withTime) const {
    const StartTime& t = *this;
    char text[32];
    if (withTime) {
        std::snprintf(text, sizeof text, "20%02u%02u%02u-%02u%02u%02u", t[0] % 100u, t[1] % 100u,
                      t[2] % 100u, t[3] % 100u, t[4] % 100u, t[5] % 100u);
    } else {
        std::snprintf(text, sizeof text, "20%02u%02u%02u", t[0] % 100u, t[1] % 100u, t[2] % 100u);
    }
    return text;
}

bool StartTime::ParseFileText(std::string_view text, StartTime& t) {
    if (text.size() < 17) return false;
    StartTime read;
    for (size_t i = 0; i < 6; ++i) {
        // Each field starts three characters after the last: i = 3 takes the hour at position 9.
        read[i] = static_cast<uint8_t>(NumberText::Atoi(text.substr(i * 3, 2)));
    }
    // An unstamped time, all zeros, is refused here because its month is 0.
    if (read[1] < 1 || read[1] > 12 || read[2] < 1 || read[2] > 31 || read[3] > 23 ||
        read[4] > 59 || read[5] > 59) {
        return false;
    }
    t = read;
    return true;
}

}  // namespace brumo
