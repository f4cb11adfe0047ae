// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete library for the commands that write result files (measure,
// recover): opened from --library, BRUMO_LIBRARY or the data folder, the
// files that waited recorded first. A library that cannot be opened is said
// on stderr and the command goes on: the result file is what counts.
//
// With a club's server, the start (sending what waits, looking the subject
// up there first) and each save's send wait for it at most `wait` (the
// profile's value when zero); what was not sent stays queued.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/SeriesIndex.h"

namespace brumo {
class AthleteLibrary;
}

namespace brumo::cli {

class CliLibrary {
public:
    CliLibrary();
    ~CliLibrary();
    CliLibrary(const CliLibrary&) = delete;
    CliLibrary& operator=(const CliLibrary&) = delete;

    // The index to hand to the filer (null when built without the library).
    SeriesIndex* Open(const std::string& option, const std::string& dataFolder,
                      std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    // What the library knows of a subject: its name (code page 932 bytes),
    // latest weight and next trial; the club's server's word while it
    // answers within the start's wait, else the station's copy (said).
    struct Known {
        bool found = false;
        std::string name;    // code page 932 bytes (the nearest form)
        std::string person;  // the whole name when they differ
        float weightKg = 0.0f;
        uint32_t nextTrial = 1;
        bool read = false;  // the library could be read: not found means unknown
    };
    bool Athlete(uint32_t subject, Known& known) const;
    // Whether the library holds the testing session `id`: the club's
    // server's word while it answers, else the station's copy.
    enum class Holds { kYes, kNo, kUnread };
    Holds Session(const std::string& id) const;
    // The station's own library (its copy of a club's), where a testing
    // day is read as the window reads it; null when it is not open.
    AthleteLibrary* Local();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace brumo::cli
