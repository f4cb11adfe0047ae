// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete library as the reading commands see it (library athletes,
// history, chart; report --subject): opened from --library, BRUMO_LIBRARY
// or the data folder's file; a club's library read on its server, the
// station's local copy standing in while the server does not answer.
#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "library/AthleteLibrary.h"
#include "library/LibraryReading.h"
#include "library/StationLibrary.h"
#include "tools/cli/CliArgs.h"

namespace brumo::cli {

class LibraryReader {
public:
    // false after the failure was said on stderr. A reading command opens
    // with Create::kNo: a library that is not there is said, not made.
    bool Open(const ParsedArgs& args, AthleteLibrary::Create create);
    StationLibrary& Station() { return station_; }
    // The library to read from (after Open).
    AthleteLibrary& Reader();
    // A reading command's status: kLocalCopy in place of kOk when the
    // server was asked and the local copy answered.
    int Status(int result) const { return result == kOk && fellBack_ ? kLocalCopy : result; }
    // Whether the server was asked and did not answer.
    bool FellBack() const { return fellBack_; }
    // The longest a wait for the server lasts: --server-wait, else the
    // profile's. The reads of the whole command wait at most that together.
    std::chrono::milliseconds Wait() const { return wait_; }

    // Says a library failure on stderr; true when there was one.
    static bool Said(const QString& error);

private:
    StationLibrary station_;
    LibraryReading reading_{station_};
    std::optional<LibraryReading::Bound> bound_;
    std::chrono::milliseconds wait_{0};
    bool fellBack_ = false;
};

}  // namespace brumo::cli
