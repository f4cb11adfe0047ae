// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a settings file, parsed from memory through
// the reading code the files use. Reading, the getters and showing every
// entry must never crash.
#include <cstdint>
#include <string>

#include "files/CBrumoTimerIniIo.h"
#include "platform/Cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    brumo::CBrumoTimerIniIo ini;
    int32_t error = 0;
    if (!ini.OpenBytes(std::string(reinterpret_cast<const char*>(data), size), error)) return 0;
    bool read = ini.Read(error);
    ini.Close();
    if (!read) return 0;
    for (uint32_t n : {1u, 256u}) {
        uint8_t mode = 0;
        bool flag = false;
        float real = 0;
        ini.GetEdgeMode(n, mode);
        ini.GetGraphFlag(n, flag);
        ini.GetGraphRangeType(n, mode);
        ini.GetGraphRangeUpper(n, real);
        ini.GetGraphRangeLower(n, real);
    }
    for (const auto& e : ini.entries) {
        brumo::Cp932::Show(e.key);
        brumo::Cp932::Show(e.value);
    }
    return 0;
}
