// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/CliSeries.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "session/ResultFileTexts.h"
#include "core/BoscoPower.h"
#include "core/DropJumps.h"
#include "core/JumpType.h"
#include "core/ReboundJumps.h"
#include "core/SeriesStatistics.h"
#include "files/CBrumoResultIo.h"
#include "platform/Cp932.h"
#include "platform/TextCatalog.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {

// Writes a series to stdout as comma-separated lines and checks the files a command reads or
// writes. Lines that begin with "!" add to the data lines and statistics: a "-" stands for a value
// that cannot be had, while a series to which a line does not apply gets no line at all. The jump
// index k goes unchanged to the lookups, so an extra line belongs to the data line printed with
// the same k. Messages for people go to stderr, which leaves stdout to the results.
void PrintDataLine(const ResultSet& series, uint32_t k) {
    std::string line;
    int32_t error = 0;
    if (CBrumoResultIo::DataLine(series, k, line, error)) std::printf("%s\n", line.c_str());
}

namespace {

// The statistics' labels are for people: said in the interface's language;
// the numbers and the commas stay as the result file writes them.
std::string ForPeople(const std::string& line) {
    // Only a cell that equals a label whole is translated. BRUMO_TR_NOOP leaves the text as it is
    // here, and Tr looks it up when the line is printed.
    static const char* const kLabels[] = {
        BRUMO_TR_NOOP("Cli", "名称"),     BRUMO_TR_NOOP("Cli", "滞空時間"),
        BRUMO_TR_NOOP("Cli", "跳躍高"),   BRUMO_TR_NOOP("Cli", "平均"),
        BRUMO_TR_NOOP("Cli", "標準偏差"), BRUMO_TR_NOOP("Cli", "最大値"),
        BRUMO_TR_NOOP("Cli", "最大値位置"), BRUMO_TR_NOOP("Cli", "最小値"),
        BRUMO_TR_NOOP("Cli", "最小値位置"),
    };
    std::string out;
    size_t from = 0;
    // Cuts the line at its commas and puts it together again with the same ones, so empty cells
    // keep their place: "平均,,0.5" gives the cells "平均", "" and "0.5", and only the first is
    // replaced.
    while (true) {
        const size_t comma = line.find(',', from);
        std::string cell = line.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        for (const char* label : kLabels) {
            if (cell == label) cell = Tr("Cli", label);
        }
        out += cell;
        if (comma == std::string::npos) return out;
        out += ',';
        from = comma + 1;
    }
}

}  // namespace

void PrintStatistics(const ResultSet& series) {
    std::vector<std::string> lines;
    int32_t error = 0;
    if (!CBrumoResultIo::StatisticsLines(series, lines, error)) return;
    // Show comes before ForPeople: the labels are compared byte for byte, so the line must already
    // be in the encoding of the labels.
    for (const std::string& l : lines) std::printf("%s\n", ForPeople(Cp932::Show(l)).c_str());
}

void PrintPowerLine(const ResultSet& series, uint32_t k, PowerFormula formula) {
    if (formula == PowerFormula::kNone) return;
    JumpValues v;
    double watts = 0.0;
    // A jump without values gets no line, which differs from the "-" below for a formula that
    // could not be worked out.
    if (!series.GetJumpValues(k, v)) return;
    if (!PowerFormulas::Watts(formula, v.heightMetres, series.subjectWeightKg, watts)) {
        std::printf("!power,-\n");
        return;
    }
    std::printf("!power,%.1f\n", watts);
}

void PrintPowerStatistics(const ResultSet& series, PowerFormula formula) {
    if (formula == PowerFormula::kNone) return;
    SeriesStatistics statistics;
    int32_t error = 0;
    double probe = 0.0;
    if (!SeriesStatistics::Compute(series, formula, statistics, error)) return;
    const JumpStatistics& power = statistics.power;
    // The power at height 0 is thrown away; the call only asks whether the formula can be used
    // with this series' weight. Without that test the statistics would be printed as if they were
    // numbers with a meaning.
    if (!PowerFormulas::Watts(formula, 0.0, series.subjectWeightKg, probe)) {
        std::printf("!power-statistics,-\n");
        std::fprintf(stderr, "power needs the subject's weight\n");
        return;
    }
    std::printf("!power-statistics,%.1f,%.1f,%.1f,%d,%.1f,%d\n", power.mean,
                power.standardDeviation, power.maximum, static_cast<int>(power.maximumPosition),
                power.minimum, static_cast<int>(power.minimumPosition));
}

void PrintReboundLine(const ResultSet& series, uint32_t k) {
    if (!series.rebound) return;
    // The series' breaks go in with the jump, so the contact time is worked out with them in view.
    const ReboundValues v = ReboundJumps::Of(series, k, series.breaks);
    if (!v.hasContact) {
        std::printf("!contact,-\n");
        return;
    }
    std::printf("!contact,%.3f,rj,%.3f\n", v.contactSeconds, v.rjIndex);
}

void PrintDropLine(const ResultSet& series, uint32_t k) {
    // The type is worked out from the series itself, so callers may call this after any data line
    // without asking first.
    if (JumpTypes::Of(series) != JumpType::kDj) return;
    const DropValues v = DropJumps::Of(series, k);
    if (!v.hasContact) {
        std::printf("!drop,-\n");
        return;
    }
    std::printf("!drop,%.3f,rsi,%.3f\n", v.contactSeconds, v.rsi);
}

void PrintBosco(const ResultSet& series) {
    const BoscoSummary bosco = BoscoPower::Summary(series);
    if (!bosco.timed) return;
    if (!bosco.wattsPerKg) {
        std::printf("!bosco,-\n");
        return;
    }
    // The whole test comes first, then its parts in order, with bounds in whole seconds: a part
    // from 0 to 15 at 20.5 W/kg reads "!bosco,0-15,20.50". A part without a value keeps its line
    // with "-".
    std::printf("!bosco,%.2f\n", *bosco.wattsPerKg);
    for (const BoscoPart& part : bosco.parts) {
        if (part.wattsPerKg) {
            std::printf("!bosco,%.0f-%.0f,%.2f\n", part.fromSeconds, part.toSeconds, *part.wattsPerKg);
        } else {
            std::printf("!bosco,%.0f-%.0f,-\n", part.fromSeconds, part.toSeconds);
        }
    }
}

bool ParsePower(const std::string& value, PowerFormula& formula, std::string& error) {
    if (PowerFormulas::FromName(value, formula)) return true;
    error = "--power: expected none, sayers-cmj, sayers-sj, harman or lewis, got " + value;
    return false;
}

// The load-failure message of the load command, on the terminal.
void ReportLoadFailure(const std::string& path, int32_t code, int reason) {
    std::fprintf(
        stderr, "%s\n",
        TerminalHost::ForTerminal(ResultFileTexts::LoadFailure(path, code, reason)).c_str());
}

// Loads a result file as the load command does; false after the message.
bool LoadResult(const std::string& path, ResultSet& series) {
    int32_t code = 0;
    int reason = 0;
    if (CBrumoResultIo::Load(path, series, code, &reason)) return true;
    ReportLoadFailure(path, code, reason);
    return false;
}

// Fails at once, with the save command's open message, when --out could not
// be written at the end: a folder that does not exist, a read-only file.
bool CheckOut(const std::string& out, bool force) {
    // An empty name means that no output file was asked for, so there is nothing to check.
    if (out.empty()) return true;
    struct stat st {};
    // lstat looks at the name itself and does not follow a link, so a symbolic link that points
    // nowhere also counts as an existing file and needs --force.
    if (!force && ::lstat(out.c_str(), &st) == 0) {
        std::fprintf(
            stderr, "%s\n",
            TerminalHost::ForTerminal(
                TextCatalog::Arg(
                    Tr("Cli", "%1 は既にあります。置き換えるには --force を付けてください。"), out))
                .c_str());
        return false;
    }
    // Opening for writing through the class that writes text files meets the obstacles a real save
    // would meet, such as a missing folder, and gives the reason that the message needs.
    CTextFileQv probe;
    int32_t error = 0;
    if (!probe.Open(out, CTextFileQv::kModeWrite, error)) {
        std::fprintf(
            stderr, "%s\n",
            TerminalHost::ForTerminal(ResultFileTexts::SaveFailure(out, error, probe.OpenReason()))
                .c_str());
        return false;
    }
    probe.Close();  // not committed: nothing is left behind
    return true;
}

}  // namespace brumo::cli
