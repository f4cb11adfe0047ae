// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program to its end (the station's command line, or a reader no one
// here wrote: qpdf, pdftotext, python3) and keeps what it printed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace brumo::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out, err;
};

// `args[0]` is the program (looked up in PATH when it has no '/'); its
// input is empty, and it is killed (status -1) when it runs past `limit`.
ProgramRun RunProgram(const std::vector<std::string>& args,
                      std::chrono::seconds limit = std::chrono::seconds(120));
// Whether a program of that name is installed.
bool HaveProgram(const std::string& name);

}  // namespace brumo::test
