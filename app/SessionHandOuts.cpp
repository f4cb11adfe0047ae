// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionHandOuts.h"

#include <QFileDialog>
#include <QLocale>

#include "exports/SpreadsheetFile.h"
#include "reports/PdfReport.h"
#include "reports/SessionReport.h"

namespace brumo {

// Writes a testing session to a file the user picks, as a PDF report or as a spreadsheet. Both
// methods ask for the destination first, so a cancelled dialog ends the call before any rendering
// or library read, with error left as it was. The day names the proposed file inside the given
// folder. On success the path is returned, on failure an empty string.
QString SessionHandOuts::Report(const TestingSession& session, const std::vector<BoardRow>& board,
                                const QString& folder, std::string& error) {
    const QString path = QString::fromStdString(file_.Pdf(
        tr("セッションのレポート"), (folder + QStringLiteral("/") + session.day).toStdString()));
    if (path.isEmpty()) return {};
    const SessionReport report(session, board);
    if (!PdfReport::Write(
            path.toStdString(), report.PageCount(),
            [&](QPainter& p, int page) { report.Paint(p, page); },
            session.day + QStringLiteral(" ") + session.group, error)) {
        return {};
    }
    return path;
}

QString SessionHandOuts::Export(AthleteLibrary& library, const TestingSession& session,
                                PowerFormula formula, const QString& folder, std::string& error) {
    std::optional<HandOutFile::Sheet> sheet = file_.Spreadsheet(
        tr("セッションを書き出す"), (folder + QStringLiteral("/") + session.day).toStdString());
    if (!sheet) return {};
    QString failure;
    std::vector<ExportSeries> all;
    for (TestingSessions::ReadSeries& r : TestingSessions(library).Read(session.id, failure)) {
        all.push_back(ExportSeries{std::move(r.series), r.source});
    }
    // Tested before anything is written: if the read failed, even series already collected are
    // dropped, so no partial spreadsheet is produced.
    if (!failure.isEmpty()) {
        error = failure.toStdString();
        return {};
    }
    if (!SpreadsheetFile::Write(sheet->path, sheet->format, all, formula, QLocale::system(),
                                error)) {
        return {};
    }
    return QString::fromStdString(sheet->path);
}

}  // namespace brumo
