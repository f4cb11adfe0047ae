// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/StationComment.h"

#include <cstdint>

namespace brumo {
namespace {

// Stores a key and a value in one comment line and reads them back, with the value
// percent-encoded. Line() keeps the characters accepted here and writes each other byte as '%' and
// two hex digits; Parse() reverses that and lets CleanText() judge the decoded bytes, so an
// encoded line break ("%0A") is refused as well.
bool Plain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Well-formed UTF-8 (shortest forms, no surrogates) without control
// characters.
bool CleanText(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F) return false;
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Stray continuation bytes and the leads C0 and C1, which could only begin overlong forms,
        // give 0.
        const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (n == 0 || b > 0xF4 || i + n > s.size()) return false;
        // Keeps the payload bits of the lead byte. For E3 81 82 the mask is 0x0F, leaving 3; the
        // two following bytes add six bits each, giving U+3042.
        uint32_t u = b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            u = (u << 6) | (c & 0x3F);
        }
        // Rejects overlong forms, surrogates, values above U+10FFFF and the control characters
        // U+0080 to U+009F.
        if ((n == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) ||
            (n == 4 && (u < 0x10000 || u > 0x10FFFF)) || (u >= 0x80 && u < 0xA0)) {
            return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

// The key is written as it is and must not contain '=', because Parse() splits at the first one.
// The value "A b" becomes "A%20b".
std::string StationComment::Line(std::string_view key, std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string line(kPrefix);
    line += key;
    line += '=';
    for (const char ch : value) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (Plain(c)) {
            line += ch;
        } else {
            line += '%';
            line += kHex[c >> 4];
            line += kHex[c & 0x0F];
        }
    }
    return line;
}

// On false, `key` and `value` may already have been changed, so callers should use them only after
// true.
bool StationComment::Parse(std::string_view line, std::string& key, std::string& value) {
    if (line.substr(0, kPrefix.size()) != kPrefix) return false;
    line.remove_prefix(kPrefix.size());
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    key.assign(line.substr(0, eq));
    value.clear();
    const std::string_view encoded = line.substr(eq + 1);
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            value += encoded[i];
            continue;
        }
        // Both digits must be present: in "A%2" the '%' is at 1 and 1 + 2 reaches the size 3, so
        // it is refused.
        if (i + 2 >= encoded.size()) return false;
        const int hi = HexDigit(encoded[i + 1]), lo = HexDigit(encoded[i + 2]);
        if (hi < 0 || lo < 0) return false;
        value += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return CleanText(value);
}

}  // namespace brumo
