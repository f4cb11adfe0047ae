// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryImport.h"

#include <algorithm>
#include <filesystem>

#include "files/CBrumoResultIo.h"

namespace brumo {

// Gathers the files below the folders into one sorted list, then loads each listed file and
// records its series in batches. The search gives up at the first folder it cannot open, whereas
// the import notes a file that does not load and goes on. A failure of the library or a cancel
// ends the import early, with the counts so far in the outcome.
bool LibraryImport::ResultFiles(const std::vector<std::string>& folders,
                                std::vector<std::string>& files, std::string& error) {
    namespace fs = std::filesystem;
    files.clear();
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            ec);
        if (ec) {
            error = folder + ": " + ec.message();
            return false;
        }
        for (const fs::directory_entry& e : it) {
            std::string ext = e.path().extension().string();
            // Lower-cased so that a name ending in ".CSV" is found too.
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (e.is_regular_file(ec) && ext == ".csv") files.push_back(e.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return true;
}

LibraryImport::Outcome LibraryImport::Run(AthleteLibrary& library,
                                          const std::vector<std::string>& files,
                                          const Progress& progress) {
    Outcome o;
    constexpr size_t kBatch = 500;
    bool open = false;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!open) {
            // A batch is begun only when a file is at hand, so an empty list leaves the library
            // untouched.
            if (!library.Begin(o.error)) return o;
            open = true;
        }
        ResultSet series;
        Refused refused{files[i]};
        if (!CBrumoResultIo::Load(files[i], series, refused.code, &refused.reason)) {
            o.refused.push_back(refused);
        } else {
            AthleteLibrary::Recorded outcome{};
            const SeriesTerms terms{series.GetJumpCount(), 0};
            if (!library.Record(series, terms, QString::fromStdString(files[i]), outcome,
                                o.error)) {
                // The commit gets a string of its own, so that o.error keeps the reason Record
                // gave.
                QString ignored;
                library.Commit(ignored);  // what the earlier files brought stays
                return o;
            }
            (outcome == AthleteLibrary::Recorded::kAdded ? o.added : o.known) += 1;
        }
        const bool more = !progress || progress(i + 1, files.size());
        // With 1200 files the commits come after 500, 1000 and 1200; a cancel commits the batch it
        // cuts short.
        if ((i + 1) % kBatch == 0 || i + 1 == files.size() || !more) {
            open = false;
            if (!library.Commit(o.error)) return o;
        }
        if (!more) {
            o.cancelled = true;
            return o;
        }
    }
    return o;
}

}  // namespace brumo
