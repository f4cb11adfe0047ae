// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' series: 20 jumps of subject `subject`, the n-th of a
// stock whose start times and heights vary with n (the same every run).
#pragma once

#include <cstdint>

#include "core/ResultSet.h"
#include "platform/Cp932.h"

namespace brumo::bench {

inline ResultSet Series(uint32_t subject, uint32_t n) {
    ResultSet s;
    s.startTime = {26, static_cast<uint8_t>(1 + n % 12), static_cast<uint8_t>(1 + n % 28),
                   static_cast<uint8_t>(n % 24), static_cast<uint8_t>(n % 60),
                   static_cast<uint8_t>((n / 60) % 60)};
    s.subjectNumber = subject;
    s.subjectName = Cp932::Bytes("山田 太郎");
    s.subjectWeightKg = 60.0f + static_cast<float>(n % 10);
    s.trialNumber = 1 + n;
    uint32_t t = 1000000 + n;
    for (int k = 0; k < 20; ++k) {
        s.AppendInstant(t);
        s.AppendInstant(t + 400000 + static_cast<uint32_t>((n * 7 + static_cast<uint32_t>(k) * 13) % 150) * 1000);
        t += 3000000;
    }
    return s;
}

}  // namespace brumo::bench
