// libFuzzer target: any bytes as a settings file. Reading, the getters, the
// defaults on top and writing back must never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/CBrumoTimerIniIo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string base = "/tmp/brumo-fuzz-" + std::to_string(getpid());
    static const std::string in = base + "-in.ini";
    static const std::string out = base + "-out.ini";
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    brumo::CBrumoTimerIniIo ini;
    int32_t error = 0;
    if (!ini.Open(in, brumo::CTextFileQv::kModeRead, error)) return 0;
    bool read = ini.Read(error);
    ini.Close();
    if (!read) return 0;
    for (uint32_t n = 0; n <= 256; ++n) {
        uint8_t mode = 0;
        bool flag = false;
        float real = 0;
        ini.GetEdgeMode(n, mode);
        ini.GetGraphFlag(n, flag);
        ini.GetGraphRangeType(n, mode);
        ini.GetGraphRangeUpper(n, real);
        ini.GetGraphRangeLower(n, real);
    }
    ini.SetDefault(error);
    if (ini.Open(out, brumo::CTextFileQv::kModeWrite, error) && ini.Write(error)) {
        ini.Commit(error);
    }
    return 0;
}
