// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PersonName.h"

#include <cstdint>

#include "platform/Cp932.h"

namespace brumo {
namespace {

// The plain letters of U+00C0..U+017F, as a reader of the name would write
// them without accents; "" where the code page has the character itself.
const char* const kLatin[] = {
    // U+00C0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",
};

// The length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    // A continuation byte also counts as 1, so FileForm() moves on by at least one byte each time.
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Joins the payload bits without checking the trailing bytes; `c` must not be empty. For é, bytes
// C3 A9, 0x03 << 6 | 0x29 gives 0xE9.
uint32_t CodePoint(std::string_view c) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(c[i])); };
    switch (c.size()) {
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default: return b(0);
    }
}

}  // namespace

bool PersonName::FileForm(std::string_view utf8, std::string& cp932) {
    // Only a name that converts in one go counts as exact; the loop below builds an approximation
    // piece by piece.
    if (Cp932::FromUtf8(utf8, cp932) == 0) return true;
    // FromUtf8() leaves its output untouched on failure, so older contents must go before pieces
    // are appended.
    cp932.clear();
    for (size_t i = 0; i < utf8.size();) {
        size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
        // A sequence cut off by the end of the text is shortened to the bytes that are there,
        // keeping the index in range.
        if (i + n > utf8.size()) n = utf8.size() - i;
        const std::string_view c = utf8.substr(i, n);
        i += n;
        std::string bytes;
        if (Cp932::FromUtf8(c, bytes) == 0) {
            cp932 += bytes;
            continue;
        }
        const uint32_t u = CodePoint(c);
        if (u >= 0x0300 && u <= 0x036F) continue;  // a combining accent: the letter stays
        // The index counts from U+00C0: é (U+00E9) is entry 41, "e". An empty entry falls through
        // to '?'.
        if (u >= 0x00C0 && u <= 0x017F && kLatin[u - 0x00C0][0] != '\0') {
            cp932 += kLatin[u - 0x00C0];
            continue;
        }
        cp932 += '?';
    }
    return false;
}

bool PersonName::Take(std::string_view utf8, std::string& cp932, std::string& whole) {
    if (FileForm(utf8, cp932)) {
        // An empty `whole` is the sign that the bytes are the full name, and Shown() relies on it,
        // so an older value must not remain.
        whole.clear();
        return false;
    }
    whole.assign(utf8);
    return true;
}

std::string PersonName::Shown(std::string_view cp932, std::string_view whole) {
    return whole.empty() ? Cp932::Show(cp932) : std::string(whole);
}

bool PersonName::Belongs(std::string_view whole, std::string_view cp932) {
    std::string form;
    // The form is made afresh and compared: "é" belongs to "e" but no longer once the file says
    // "a". A `whole` the code page holds exactly gives false, since Take() keeps none for such a
    // name.
    return !FileForm(whole, form) && form == cp932;
}

}  // namespace brumo
