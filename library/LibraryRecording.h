// SPDX-License-Identifier: GPL-3.0-or-later
// The library a station records into, opened one way for every front end:
// its location by LibraryLocation's rule, the station's copy (and the club's
// server it sends to), the index a session files through, and the series
// that waited for this library recorded at once. A library that cannot be
// opened is said once; the station measures on and its files wait.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "library/LibraryIndex.h"
#include "library/StationLibrary.h"

namespace brumo {

class LibraryRecording {
public:
    // `option`: --library (empty when not given); `profile`: the window's
    // stored choice; `dataFolder` ends in '/'. `error` says why the library
    // could not be opened (empty when it was).
    // `resultFolder`: where the front end's result files are (empty: none
    // known), searched with the data folder's recovered series when a
    // damaged local copy had to be replaced; `notice` then says so.
    void Open(const QString& option, const QString& profile, const std::string& dataFolder,
              QString& error, const std::string& resultFolder = std::string());
    // What the station should say once about the opening (empty: nothing).
    const QString& Notice() const { return notice_; }
    StationLibrary& Library() { return library_; }
    const StationLibrary& Library() const { return library_; }
    // The index the session files through (null before Open).
    LibraryIndex* Index() { return index_.get(); }
    // Called after a series new to the library is recorded.
    void OnRecorded(std::function<void()> recorded);

private:
    StationLibrary library_;
    std::unique_ptr<LibraryIndex> index_;
    QString notice_;
};

}  // namespace brumo
