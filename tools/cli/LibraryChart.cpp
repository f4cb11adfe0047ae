// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/LibraryChart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <optional>

#include "display/TrendChart.h"
#include "library/LibraryHistory.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/PngFile.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {

// Collects one trend line per athlete, draws them into an image in memory and writes it as a PNG,
// printing the file's name on success. An unknown athlete or a history that cannot be read ends
// the command before an image is made. A Qt GUI application must already be running, since the
// drawing uses its palette and fonts.
int LibraryChart::Write(const AthleteLibrary& library, uint32_t subject, uint32_t versus,
                        const std::string& png, int width, int height) {
    std::vector<TrendLine> lines;
    std::optional<JumpType> type;  // the first athlete's newest, for both
    for (uint32_t who : {subject, versus}) {
        if (who == 0) continue;
        AthleteRow row;
        uint32_t next = 0;
        if (!library.Athlete(who, row, next)) {
            std::fprintf(stderr, "the library knows no subject %u\n", who);
            return kFailed;
        }
        QString error;
        const std::vector<HistoryRow> rows = library.History(who, error);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(error.toStdString()).c_str());
            return kFailed;
        }
        // Set in the first round only, so the second athlete is drawn with the first one's jump
        // type and the two lines compare like with like.
        if (!type) type = LibraryHistory::NewestType(rows);
        lines.push_back(TrendChart::LineOf(QStringLiteral("No.%1 %2").arg(who).arg(row.name), *type,
                                           LibraryHistory::Trend(rows, *type)));
    }
    TrendChart chart;
    chart.SetLines(std::move(lines));
    QImage image(width, height, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is used again; Qt wants painting
        // finished before the pixels are read.
        QPainter p(&image);
        chart.Paint(p, QRectF(0, 0, width, height), QGuiApplication::palette());
    }
    std::string error;
    if (!PngFile::Write(image, png, error)) {
        std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(error).c_str());
        return kFailed;
    }
    std::printf("%s\n", png.c_str());
    return kOk;
}

}  // namespace brumo::cli
