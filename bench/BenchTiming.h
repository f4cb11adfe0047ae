// SPDX-License-Identifier: GPL-3.0-or-later
// What the window benchmarks share: a capture line as the device writes it,
// and the figures of a run (median, 99th percentile, slowest).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace brumo::bench {

inline std::string Putd(int user, int capture, uint32_t timeUs) {
    char line[48];
    std::snprintf(line, sizeof line, "PUTD,%3d,%3d,%u\r\n", user, capture % 256, timeUs);
    return line;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double P99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() * 99 / 100];
}

inline double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace brumo::bench
