// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the series journal and how they read back. Each line is one
// change of the series with a checksum of its own:
//   S v=2 start=Y.M.D.h.m.s subject=N weight=BITS trial=N capacity=N
//     jumps=N unweight=N name=HEX     a new series (named fields; unknown
//                                      ones are skipped, so later versions
//                                      can add fields)
//     [person=HEX] [mode=rebound] [session=HEX]   the whole name, a rebound
//                                      series, the testing session
//   T i t      instant number i (0-based) is t microseconds
//   R n        the series was cut back to n instants
//   K          the series as it stands is kept in a result file
//   P user t   a capture that arrived while it could not be applied yet
//   D          the captures written down so far were applied
//   X a,b,...  the jumps of a rebound series that follow a break, as they
//              stand ("-": none)
// The first version's "B ..." and "T t" lines read as they always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ResultSet.h"
#include "core/SavePhase.h"
#include "core/SeriesRecorder.h"

namespace brumo {

struct JournalContents {
    ResultSet series;
    SeriesTerms terms;
    // The series as it stands is kept in a result file.
    bool filed = false;
    // Whole lines read and used.
    size_t records = 0;
    // Lines that failed their checksum or made no sense where they stood
    // (skipped; the lines after them are used on their own); the first of
    // them, 1-based, or 0.
    size_t damagedLines = 0;
    size_t firstDamagedLine = 0;
    // Instants read that no longer pair into a jump because their partner
    // was in a damaged line.
    size_t unpairedInstants = 0;
    // True when there is a jump that was never kept in a file.
    bool NeedsRecovery() const { return SavePhase::WouldLoseJumps(series.GetJumpCount(), filed); }
    bool Damaged() const { return damagedLines > 0; }
};

class JournalFormat {
public:
    static constexpr int kVersion = 2;

    // One line: the payload, its checksum and the line end.
    static std::string Line(const std::string& payload);
    static std::string Start(const ResultSet& series, const SeriesTerms& terms);
    static std::string Instant(size_t index, uint32_t instant);
    static std::string Cut(size_t instants);
    static std::string Capture(uint8_t user, uint32_t timeUs);
    static std::string Breaks(const std::vector<uint32_t>& jumps);
    // A drop jump's landings from the box, all of them ("L -" for none).
    static std::string Drops(const std::vector<uint32_t>& instants);

    // Reads a journal's bytes back, in one pass. A torn last line (no line
    // end) is left out; a damaged line is skipped and counted.
    static JournalContents Parse(const std::string& bytes);
};

}  // namespace brumo
