// libFuzzer target: any bytes as a result file. Loading must never crash; a
// loaded series must save again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/CBrumoResultIo.h"

namespace {

std::string TempPath(const char* name) {
    return "/tmp/brumo-fuzz-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = TempPath("in.csv");
    static const std::string out = TempPath("out.csv");
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    brumo::ResultSet series;
    int32_t error = 0;
    if (brumo::CBrumoResultIo::Load(in, series, error)) {
        brumo::CBrumoResultIo::Save(out, series, error);
    } else {
        std::string text;
        brumo::CBrumoResultIo::ErrorText(error, text);
    }
    return 0;
}
