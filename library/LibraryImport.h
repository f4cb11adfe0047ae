// SPDX-License-Identifier: GPL-3.0-or-later
// Result files into the library: every ".csv" below some folders, each
// series once (its key decides), files that do not load listed with their
// code and skipped. One durable commit per batch, not per file. The command
// line and the window's history both import through here.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/AthleteLibrary.h"

namespace brumo {

class LibraryImport {
public:
    struct Refused {
        std::string path;
        int32_t code = 0;
        int reason = 0;  // the errno behind an open that failed
    };
    struct Outcome {
        size_t added = 0;
        size_t known = 0;
        std::vector<Refused> refused;
        QString error;  // the library's failure; the import stopped there
        bool cancelled = false;
    };
    // After each file: (done, total); false cancels (what is done stays).
    using Progress = std::function<bool(size_t done, size_t total)>;

    // Every result file below `folders`, sorted; false with the text for a
    // folder that cannot be read.
    static bool ResultFiles(const std::vector<std::string>& folders,
                            std::vector<std::string>& files, std::string& error);
    static Outcome Run(AthleteLibrary& library, const std::vector<std::string>& files,
                       const Progress& progress = {});
};

}  // namespace brumo
