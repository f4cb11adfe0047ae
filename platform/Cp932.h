// Conversion between UTF-8 (how the program holds text) and code page 932
// (how files and the device hold it). Text is converted only at those edges.
#pragma once

#include <string>
#include <string_view>

namespace brumo {

class Cp932 {
public:
    // Both return 0 on success or a positive errno: EILSEQ for text the other
    // side cannot represent (never replaced silently), EINVAL for a cut-off
    // sequence, or the error of iconv_open. `out` is untouched on failure.
    static int FromUtf8(std::string_view utf8, std::string& out);
    static int ToUtf8(std::string_view cp932, std::string& out);
};

}  // namespace brumo
