// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the file tests: golden files and CP932 fixtures in temp folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/Cp932.h"

namespace brumo::test {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Golden(const std::string& name) {
    return ReadBytes(std::string(BRUMO_TEST_DATA) + "/" + name);
}

// UTF-8 lines joined with `eol`, converted to CP932.
inline std::string Cp932Text(const std::string& utf8) {
    std::string out;
    Cp932::FromUtf8(utf8, out);
    return out;
}

// A code and the text ErrorText must give for it (nullptr: none, and false).
struct ErrorTextCase {
    int32_t code;
    const char* text;
};

// Checks an ErrorText operation against a table; text is left alone for a
// code without one.
template <typename ErrorTextFn>
void ExpectErrorTexts(ErrorTextFn errorText, std::initializer_list<ErrorTextCase> cases) {
    for (const ErrorTextCase& c : cases) {
        std::string text = "kept";
        EXPECT_EQ(errorText(c.code, text), c.text != nullptr) << c.code;
        EXPECT_EQ(text, c.text ? c.text : "kept") << c.code;
    }
}

}  // namespace brumo::test
