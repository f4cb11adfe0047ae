// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete library as the station's index of result files: every file
// written or loaded is recorded in the same step. When the library cannot
// be written then, the file goes on a list in the data folder
// ("library-pending.txt": its absolute path and the library it was meant
// for) and is recorded there at the next chance, from the file; the result
// file is what counts, so nothing is lost meanwhile. When the list cannot
// be written either, the station says that the series is in its file only,
// and where.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/SeriesIndex.h"
#include "library/AthleteLibrary.h"

namespace brumo {

class LibraryIndex final : public SeriesIndex {
public:
    static constexpr const char* kPendingName = "library-pending.txt";

    // A file that waits, and the library it waits for (empty in lists of
    // earlier versions: the first library to open takes it).
    struct Waiting {
        std::string path;
        QString library;
        bool operator==(const Waiting&) const = default;
    };

    // `library` may be closed (it could not be opened): every file waits
    // for `location`, the library the station was set to use.
    LibraryIndex(AthleteLibrary& library, std::string dataFolder, QString location);

    bool Index(const ResultSet& series, const SeriesTerms& terms, const std::string& path,
               std::string& failure) override;
    // Records the files that wait for this library; false (with the text)
    // while it still cannot be written. A file that no longer loads leaves
    // the list; files for other libraries stay on it.
    bool RecordPending(std::string& failure);
    bool Holds(const ResultSet& series) const override;
    std::vector<Waiting> Pending() const;
    // Called after a series new to the library is recorded (a shared
    // library sends it then, the history shows it).
    void OnRecorded(std::function<void()> recorded) { recorded_ = std::move(recorded); }

private:
    bool Keep(const std::vector<Waiting>& entries);

    AthleteLibrary& library_;
    std::string pendingPath_;
    QString location_;
    std::function<void()> recorded_;
};

}  // namespace brumo
