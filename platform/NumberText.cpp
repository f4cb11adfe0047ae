// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NumberText.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace brumo {
namespace {

// Converts numbers to and from text without regard to the process locale. Atoi(), Atoll() and
// Strtoul32() share Parse(), which collects a sign and a capped magnitude, and differ in how they
// apply the sign and the cap. Digits() and WholeDecimal() refuse text with anything left over.
// Floating-point text is read with strtod_l in a "C" locale and written with to_chars, which uses
// no locale.
bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Sign and magnitude of the leading number; `limit` caps the magnitude.
struct Parsed {
    bool negative = false;
    uint64_t magnitude = 0;
    // Once set, `magnitude` holds only the digits before the limit was passed.
    bool overflow = false;
};

Parsed Parse(std::string_view t, uint64_t limit) {
    Parsed p;
    size_t i = 0;
    while (i < t.size() && IsCSpace(t[i])) ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) p.negative = t[i++] == '-';
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (p.overflow) continue;
        uint64_t digit = static_cast<uint64_t>(t[i] - '0');
        // Tested before multiplying, so nothing wraps. With limit 4294967295 and digit 6 the
        // magnitude may be at most 428... no more than 429496728, so 4294967296 overflows.
        if (p.magnitude > (limit - digit) / 10) {
            p.overflow = true;
        } else {
            p.magnitude = p.magnitude * 10 + digit;
        }
    }
    return p;
}

template <typename T>
T Signed(std::string_view text) {
    const uint64_t max = static_cast<uint64_t>(std::numeric_limits<T>::max());
    // The minimum's magnitude is one above the maximum: "-2147483648" must pass, while
    // "2147483648" is caught by the next test.
    Parsed p = Parse(text, max + 1);
    if (p.overflow || (!p.negative && p.magnitude > max)) {
        return p.negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    }
    // Taking one off first keeps the minimum in range, as 2^63 itself does not fit an int64_t. For
    // "-0" the subtraction wraps to -1, and 1 - 1 gives 0.
    if (p.negative) return static_cast<T>(-static_cast<int64_t>(p.magnitude - 1) - 1);
    return static_cast<T>(p.magnitude);
}

}  // namespace

int32_t NumberText::Atoi(std::string_view text) {
    return Signed<int32_t>(text);
}

int64_t NumberText::Atoll(std::string_view text) {
    return Signed<int64_t>(text);
}

uint32_t NumberText::Strtoul32(std::string_view text) {
    Parsed p = Parse(text, 0xFFFFFFFFull);
    if (p.overflow) return 0xFFFFFFFFu;
    uint32_t v = static_cast<uint32_t>(p.magnitude);
    // "-1" gives 4294967295; an overflow gives that value whatever the sign.
    return p.negative ? 0u - v : v;
}

std::optional<uint32_t> NumberText::Digits(std::string_view text) {
    // Ten digits are enough for 4294967295 and cannot overflow `v`. Leading zeros count towards
    // the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(v);
}

double NumberText::Strtod(std::string_view text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // strtod_l needs a terminating NUL, which a string_view does not promise.
    std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, c);
}

bool NumberText::WholeDecimal(std::string_view text, double& value) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    for (char ch : text) {
        const bool allowed = (ch >= '0' && ch <= '9') || ch == '.' || ch == '+' || ch == '-' ||
                             ch == 'e' || ch == 'E';
        if (!allowed) return false;
    }
    const std::string copy(text);
    char* end = nullptr;
    const double v = strtod_l(copy.c_str(), &end, c);
    // The end test refuses "1.2.3", and isfinite refuses "1e999", which reads as infinity. `value`
    // changes only on success.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string NumberText::Fixed(double value, int decimals) {
    char buf[400];  // the largest double in fixed notation with a few decimals
    // A sign, 309 digits, the point and 20 decimals make 331 bytes, so the capped form fits.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                           decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals));
    return std::string(buf, r.ptr);
}

std::string NumberText::General(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

std::string NumberText::Joined(const std::vector<uint32_t>& values, char separator) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += separator;
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace brumo
