// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryHandOuts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>

#include "exports/SpreadsheetFile.h"
#include "platform/RegularFile.h"
#include "reports/AthleteReport.h"
#include "reports/PdfReport.h"
#include "session/ResultFileTexts.h"
#include "session/ResultFolders.h"

namespace brumo {

// Writes an athlete's report or spreadsheet to a path the user picks. Report and Export both
// propose a name through Proposed, ask file_ for the path, gather the content and write it. They
// return the path or an empty string, with the reason for a failure left in error_; Export also
// notes the series it had to skip in unread_.
HistoryHandOuts::HistoryHandOuts(QWidget* parent) : file_(parent) {}

std::string HistoryHandOuts::Proposed(const AthleteRow& athlete) const {
    const std::string stem =
        ResultFileTexts::AthleteStem(athlete.subjectNumber, athlete.name.toStdString());
    // Without resultFolder the dialog is offered the bare stem, with no folder before it.
    if (!resultFolder) return stem;
    ResultFolders folders;
    folders.Set(resultFolder(), resultFolder());
    return folders.InAthletesFolder(stem, stem);
}

std::string HistoryHandOuts::Report(const AthleteRow& athlete, const std::vector<HistoryRow>& rows,
                                    QDate from, QDate to) {
    // Cleared before the dialog, so that an empty result with an empty Error() means cancelled.
    error_.clear();
    const std::string path = file_.Pdf(HandOutFile::ReportCaption(), Proposed(athlete));
    if (path.empty()) return {};
    // An invalid date goes to the report as an empty string, a valid one as ISO year-month-day
    // text.
    AthleteReport report(athlete, rows, from.isValid() ? from.toString(Qt::ISODate) : QString(),
                         to.isValid() ? to.toString(Qt::ISODate) : QString());
    std::string error;
    if (!PdfReport::Write(
            path, report.PageCount(), [&](QPainter& p, int page) { report.Paint(p, page); },
            QStringLiteral("No.%1").arg(athlete.subjectNumber), error)) {
        error_ = QString::fromStdString(error);
        return {};
    }
    return path;
}

std::string HistoryHandOuts::Export(const AthleteLibrary& library, const AthleteRow& athlete,
                                    const std::vector<HistoryRow>& rows) {
    error_.clear();
    unread_.clear();
    std::optional<HandOutFile::Sheet> sheet =
        file_.Spreadsheet(HandOutFile::SpreadsheetCaption(), Proposed(athlete));
    if (!sheet) return {};
    std::string& path = sheet->path;
    const SpreadsheetFile::Format format = sheet->format;
    std::vector<ExportSeries> all;
    for (const HistoryRow& r : rows) {
        // The series as the library keeps it, as the comparison reads it:
        // one whose file was moved or never written is handed out too.
        ExportSeries e;
        SeriesTerms terms;
        QString file, error;
        // One unreadable series does not stop the rest: of five with one failing, four are
        // exported and one is named in Unread(), by its file path or else its start time. Unread()
        // can therefore be filled after a success too.
        if (!library.Read(r.key, e.series, terms, file, error)) {
            unread_ << (r.filePath.isEmpty() ? r.startedAt : r.filePath);
            continue;
        }
        // The last part of the path: "a/b/c.csv" gives "c.csv".
        e.source = file.isEmpty() ? r.startedAt : file.section(u'/', -1);
        all.push_back(std::move(e));
    }
    // Oldest first, as the series were measured.
    std::sort(all.begin(), all.end(),
              [](const ExportSeries& a, const ExportSeries& b) { return a.Start() < b.Start(); });
    // Reached when `rows` is empty or no series could be read; the chosen path is then left
    // unwritten.
    if (all.empty()) {
        error_ = QCoreApplication::translate("ReportCommands",
                                             "書き出せる計測結果ファイルがありません。");
        return {};
    }
    std::string error;
    if (!SpreadsheetFile::Write(path, format, all,
                                powerFormula ? powerFormula() : PowerFormula::kNone, QLocale(),
                                error)) {
        error_ = QString::fromStdString(error);
        return {};
    }
    return path;
}

}  // namespace brumo
