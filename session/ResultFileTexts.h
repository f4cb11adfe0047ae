// SPDX-License-Identifier: GPL-3.0-or-later
// The texts and the path rule of the result load and save commands, shared by
// the GUI commands and the command-line front end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ResultSet.h"

namespace brumo {

class ResultFileTexts {
public:
    // Appends ".csv" to a path whose file name has no '.' (not to a
    // device, a FIFO or a socket: the writer refuses that by its name).
    static std::string ResultPath(const std::string& chosen);
    // The folder of one athlete's result files, "No1-山田太郎" (UTF-8; the
    // name without spaces, path separators or control characters).
    static std::string AthleteFolderName(const ResultSet& series);
    // The same for a number and a UTF-8 name: the one place a person's name
    // becomes part of a path (folders, proposed file names).
    static std::string AthleteStem(uint32_t subjectNumber, const std::string& name);
    // The name the save dialog proposes: "20261216-No1-山田太郎-T2.csv".
    static std::string ProposedFileName(const ResultSet& series);
    // `folder`/`name`, or, when a file of that name `exists`, the first of
    // "<stem>-2.csv", "<stem>-3.csv"... that does not: a proposal never
    // names a file already written.
    static std::string FreeName(const std::string& folder, const std::string& name,
                                const std::function<bool(const std::string& path)>& exists);
    // "%s%s%s[%d]" messages for a failed load or save of `path`; where the
    // code came from the system (an errno as the code, or `reason` behind
    // an open failure) the system's words follow on a line of their own.
    static std::string LoadFailure(const std::string& path, int32_t code, int reason = 0);
    static std::string SaveFailure(const std::string& path, int32_t code, int reason = 0);
    // lead + path + tail + "[code]", and the system's words on a line of
    // their own where the code (or `reason`) came from the system.
    static std::string Failure(const std::string& lead, const std::string& path,
                               const std::string& tail, int32_t code, int reason);
    // The question before `path` is replaced, when the name chosen was not
    // the name written (".csv" added after the file dialog's own check).
    static std::string OverwriteQuestion(const std::string& path);
};

}  // namespace brumo
