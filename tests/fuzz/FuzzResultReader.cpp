// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a result file, parsed from memory through
// the reading code the files use. Loading must never crash; a loaded series
// must give its data lines, statistics and shown name.
#include <cstdint>
#include <string>
#include <vector>

#include "files/CBrumoResultIo.h"
#include "platform/Cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    brumo::ResultSet series;
    int32_t error = 0;
    if (!brumo::CBrumoResultIo::Parse(std::string(reinterpret_cast<const char*>(data), size),
                                      series, error)) {
        std::string text;
        brumo::CBrumoResultIo::ErrorText(error, text);
        return 0;
    }
    brumo::Cp932::Show(series.subjectName);
    std::string line;
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
        if (!brumo::CBrumoResultIo::DataLine(series, k, line, error)) __builtin_trap();
    }
    std::vector<std::string> lines;
    brumo::CBrumoResultIo::StatisticsLines(series, lines, error);
    return 0;
}
