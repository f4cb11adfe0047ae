// SPDX-License-Identifier: GPL-3.0-or-later
// What several commands do with a series and its files on the terminal: the
// data lines and statistics on stdout, a result file loaded as the load
// command does, an output file checked before anything is measured.
#pragma once

#include <cstdint>
#include <string>

#include "core/PowerFormula.h"
#include "core/ResultSet.h"

namespace brumo::cli {

void PrintDataLine(const ResultSet& series, uint32_t k);

void PrintStatistics(const ResultSet& series);

// With a power formula, after a data line: "!power,<W>" (one decimal), or
// "!power,-" when the series has no weight to put in the formula.
void PrintPowerLine(const ResultSet& series, uint32_t k, PowerFormula formula);
// With a power formula, after the statistics:
// "!power-statistics,<mean>,<sd>,<max>,<jump of max>,<min>,<jump of min>".
void PrintPowerStatistics(const ResultSet& series, PowerFormula formula);
// For a rebound series, after a data line: "!contact,<s>,rj,<index>" (three
// decimals), or "!contact,-" for a jump without a contact time.
void PrintReboundLine(const ResultSet& series, uint32_t k);
// A drop jump's "!drop,S,rsi,INDEX" line after its data line ("!drop,-"
// without its landing from the box); nothing for other types.
void PrintDropLine(const ResultSet& series, uint32_t k);
// A timed rebound test's "!bosco,W/KG" (Bosco's mean power), and for a
// 60-second test each 15 seconds' "!bosco,FROM-TO,W/KG"; nothing for other
// types.
void PrintBosco(const ResultSet& series);
// --power NAME: none, sayers-cmj, sayers-sj, harman, lewis.
bool ParsePower(const std::string& value, PowerFormula& formula, std::string& error);
inline constexpr const char* kPowerHelp =
    "  --power NAME   power in watts by a formula: none (default), sayers-cmj,\n"
    "                 sayers-sj, harman, lewis; each data line is followed by\n"
    "                 \"!power,W\" and the statistics by \"!power-statistics,mean,\n"
    "                 sd,max,jump,min,jump\" (\"-\" without a weight)\n";

// The load-failure message of the load command, on the terminal.
void ReportLoadFailure(const std::string& path, int32_t code, int reason = 0);

// Loads a result file as the load command does; false after the message.
bool LoadResult(const std::string& path, ResultSet& series);

// Fails at once, with the save command's open message, when --out could not
// be written at the end: a folder that does not exist, a read-only file.
bool CheckOut(const std::string& out, bool force);

}  // namespace brumo::cli
