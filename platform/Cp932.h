// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 (Shift-JIS) is how the station holds text: files, settings,
// the series and the device all carry these bytes, compared and passed on
// unchanged. UTF-8 appears only where text meets a person: Show() for what
// is shown, FromUtf8() for what is entered.
#pragma once

#include <string>
#include <string_view>

namespace brumo {

class Cp932 {
public:
    // Entering: 0 on success or a positive errno: EILSEQ for text code page
    // 932 cannot hold, that is whose bytes would not read back as the same
    // text (never replaced silently), EINVAL for a cut-off
    // sequence or when no converter can be opened. `out` is untouched on failure.
    static int FromUtf8(std::string_view utf8, std::string& out);
    // Strict decoding, for tests and tools that must know a text is clean.
    static int ToUtf8(std::string_view cp932, std::string& out);
    // Showing: never fails. A byte (or a lead and trail pair) without a
    // mapping shows as U+FFFD; the bytes underneath stay as they are.
    static std::string Show(std::string_view cp932);
    // The station's own texts (keys, labels, the default font) as the code
    // page 932 bytes files hold. Every such text is representable.
    static std::string Bytes(std::string_view utf8);
    // How many half-width columns a UTF-8 text takes where the station lays
    // text out: each character as many as its code page 932 bytes (so the
    // station's own Japanese texts lay out as always), a character the code
    // page cannot hold 2 when it is East Asian wide and 1 otherwise.
    static size_t Columns(std::string_view utf8);
};

}  // namespace brumo
