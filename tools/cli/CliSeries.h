// SPDX-License-Identifier: GPL-3.0-or-later
// What several commands do with a series and its files on the terminal: the
// data lines and statistics on stdout, a result file loaded as the load
// command does, an output file checked before anything is measured.
#pragma once

#include <cstdint>
#include <string>

#include "core/ResultSet.h"

namespace brumo::cli {

void PrintDataLine(const ResultSet& series, uint32_t k);

void PrintStatistics(const ResultSet& series);

// The load-failure message of the load command, on the terminal.
void ReportLoadFailure(const std::string& path, int32_t code, int reason = 0);

// Loads a result file as the load command does; false after the message.
bool LoadResult(const std::string& path, ResultSet& series);

// Fails at once, with the save command's open message, when --out could not
// be written at the end: a folder that does not exist, a read-only file.
bool CheckOut(const std::string& out, bool force);

}  // namespace brumo::cli
