// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete library as the station's index of result files: every file
// written or loaded is recorded in the same step. When the library cannot
// be written then, the file goes on a list in the data folder
// ("library-pending.txt") and is recorded at the next chance, from the file;
// the result file is what counts, so nothing is lost meanwhile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/SeriesIndex.h"
#include "library/AthleteLibrary.h"

namespace brumo {

class LibraryIndex final : public SeriesIndex {
public:
    static constexpr const char* kPendingName = "library-pending.txt";

    // `library` may be closed (it could not be opened): every file waits.
    LibraryIndex(AthleteLibrary& library, std::string dataFolder);

    bool Index(const ResultSet& series, const SeriesTerms& terms, const std::string& path,
               std::string& failure) override;
    // Records the files that wait; false (with the text) while the library
    // still cannot be written. A file that no longer loads leaves the list.
    bool RecordPending(std::string& failure);
    std::vector<std::string> Pending() const;
    // Called after a series new to the library is recorded (a shared
    // library sends it then, the history shows it).
    void OnRecorded(std::function<void()> recorded) { recorded_ = std::move(recorded); }

private:
    bool Keep(const std::vector<std::string>& paths);

    AthleteLibrary& library_;
    std::string pendingPath_;
    std::function<void()> recorded_;
};

}  // namespace brumo
