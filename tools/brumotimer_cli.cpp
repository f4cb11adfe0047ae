// brumotimer-cli: the station's command-line front end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ResultSet.h"

namespace {

void PrintStatistics(const brumo::ResultSet& series) {
    brumo::JumpStatistics f, h, p;
    int32_t err = 0;
    if (!series.ComputeStatistics(f, h, p, err)) {
        std::fprintf(stderr, "統計情報計算に失敗しました。[%d]\n", err);
        return;
    }
    std::printf("平均,,,%.3f,%.3f,\n", f.mean, h.mean * 100.0);
    std::printf("標準偏差,,,%.3f,%.3f,\n", f.standardDeviation, h.standardDeviation * 100.0);
    std::printf("最大値,,,%.3f,%.3f,\n", f.maximum, h.maximum * 100.0);
    std::printf("最大値位置,,,%d,%d,\n", static_cast<int>(f.maximumPosition),
                static_cast<int>(h.maximumPosition));
    std::printf("最小値,,,%.3f,%.3f,\n", f.minimum, h.minimum * 100.0);
    std::printf("最小値位置,,,%d,%d,\n", static_cast<int>(f.minimumPosition),
                static_cast<int>(h.minimumPosition));
}

int Series(int argc, char** argv) {
    if (argc >= 1 && std::strcmp(argv[0], "--help") == 0) {
        std::printf("usage: brumotimer-cli series INSTANT_US...\n"
                    "Prints the jumps and statistics of take-off/landing instants (µs).\n");
        return 0;
    }
    brumo::ResultSet series;
    for (int i = 0; i < argc; ++i) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(argv[i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || v > 0xFFFFFFFFull) {
            std::fprintf(stderr, "not a 32-bit instant: %s\n", argv[i]);
            return 2;
        }
        series.AppendInstant(static_cast<uint32_t>(v));
    }
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) {
        brumo::JumpValues v;
        series.GetJumpValues(k, v);
        std::printf("%u,%.3f,%.3f,%.3f,%.3f,\n", k, v.takeOffSeconds, v.landingSeconds,
                    v.flightSeconds, v.heightMetres * 100.0);
    }
    PrintStatistics(series);
    return 0;
}

void Usage(FILE* to) {
    std::fprintf(to, "usage: brumotimer-cli COMMAND [--help]\n"
                     "commands:\n"
                     "  series INSTANT_US...   jumps and statistics of capture instants\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    std::string command = argv[1];
    if (command == "--help") {
        Usage(stdout);
        return 0;
    }
    if (command == "series") {
        return Series(argc - 2, argv + 2);
    }
    Usage(stderr);
    return 2;
}
