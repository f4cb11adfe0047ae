// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a series journal. Reading must never crash,
// never ask for unbounded memory, and what it returns must be a series the
// station can use: whole pairs, then at most a take-off in the air.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/JournalFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const brumo::JournalContents c = brumo::JournalFormat::Parse(bytes);
    // Every line read is either used or counted as damaged.
    if (c.records + c.damagedLines > size) std::abort();
    brumo::JumpValues v;
    for (uint32_t k = 1; k <= c.series.GetJumpCount(); ++k) {
        if (!c.series.GetJumpValues(k, v)) std::abort();
    }
    // Written again, it reads back the same series.
    std::string again = brumo::JournalFormat::Line(brumo::JournalFormat::Start(c.series, c.terms));
    for (size_t i = 0; i < c.series.instants.size(); ++i) {
        again += brumo::JournalFormat::Line(brumo::JournalFormat::Instant(i, c.series.instants[i]));
    }
    if (brumo::JournalFormat::Parse(again).series.instants != c.series.instants) std::abort();
    return 0;
}
