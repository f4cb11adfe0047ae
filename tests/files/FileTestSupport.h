// Helpers for the file tests: golden files and CP932 fixtures in temp folders.
#pragma once

#include <fstream>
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

}  // namespace brumo::test
