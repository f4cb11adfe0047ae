// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReportCommands.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "exports/SpreadsheetFile.h"
#include "platform/RegularFile.h"
#include "reports/PdfReport.h"
#include "reports/SeriesReport.h"

namespace brumo {

// Turns the current series into a PDF, a spreadsheet or printed pages. Each command first checks
// for a jump, then lets the user choose a target or printer, and only then builds its output, so
// cancelling leaves nothing behind. Print and the preview share PrintPages, and the PDF draws with
// the same report class. The document, statistics and message host are held by reference and must
// outlive this object.
ReportCommands::ReportCommands(const StationDocument& doc, const SeriesStatistics& statistics,
                               MessageHost& host, QWidget* parent)
    : file_(parent), doc_(doc), statistics_(statistics), host_(host), parent_(parent) {
    // The default can be replaced from outside. It holds `this` for the parent window, so it must
    // not be called once this object is gone.
    printDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent_);
        return dialog.exec() == QDialog::Accepted;
    };
}

bool ReportCommands::Enabled() const {
    return doc_.Series().GetJumpCount() > 0;
}

// Subject 12, trial 3 gives "No.12 T3". The text labels the report and the spreadsheet and names
// the print job.
QString ReportCommands::Source() const {
    return QStringLiteral("No.%1 T%2")
        .arg(doc_.Series().subjectNumber)
        .arg(doc_.Series().trialNumber);
}

std::string ReportCommands::ExportReport() {
    if (!Enabled()) return {};
    // `proposedBase` may be unset; calling an empty std::function would throw, so an empty
    // proposal stands in.
    const std::string path =
        file_.Pdf(HandOutFile::ReportCaption(), proposedBase ? proposedBase() : std::string());
    if (path.empty()) return {};
    SeriesReport report(doc_.Series(), statistics_, doc_.Power(), Source());
    std::string error;
    if (!PdfReport::Write(
            path, report.PageCount(), [&](QPainter& p, int page) { report.Paint(p, page); },
            Source(), error)) {
        host_.ShowMessage(error, true);
        return {};
    }
    return path;
}

std::string ReportCommands::Export() {
    if (!Enabled()) return {};
    std::optional<HandOutFile::Sheet> sheet = file_.Spreadsheet(
        HandOutFile::SpreadsheetCaption(), proposedBase ? proposedBase() : std::string());
    if (!sheet) return {};
    // A reference into `sheet`, which therefore has to live until the return has copied the path.
    std::string& path = sheet->path;
    const SpreadsheetFile::Format format = sheet->format;
    // The writer takes a list of series; the window hands it exactly one.
    std::vector<ExportSeries> all(1);
    all[0].series = doc_.Series();
    all[0].source = Source();
    std::string error;
    if (!SpreadsheetFile::Write(path, format, all, doc_.Power(), QLocale(), error)) {
        host_.ShowMessage(error, true);
        return {};
    }
    return path;
}

void ReportCommands::PrintPages(QPrinter& printer) const {
    SeriesReport report(doc_.Series(), statistics_, doc_.Power(), Source());
    // The painter opens the job with its first page and closes it when it goes out of scope.
    QPainter p(&printer);
    for (int page = 0; page < report.PageCount(); ++page) {
        // The first page is already open, so three pages need two calls; one before page 0 would
        // put out a blank sheet.
        if (page > 0) printer.newPage();
        report.Paint(p, page);
    }
}

bool ReportCommands::Print() {
    if (!Enabled()) return false;
    QPrinter printer(QPrinter::HighResolution);
    // Page size and orientation are set before the dialog, so it opens with them.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Puts the origin at the paper's corner instead of inside the printer's margins; the preview
    // sets the same, so both place the pages alike.
    printer.setFullPage(true);
    printer.setDocName(Source());
    if (!printDialog(printer)) return false;
    PrintPages(printer);
    return true;
}

void ReportCommands::PrintPreview() {
    if (!Enabled()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer, parent_);
    // The preview asks for the pages again whenever it has to lay them out anew, so the slot
    // paints the full report each time. exec() blocks, which keeps the local printer alive while
    // the dialog uses it.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* target) { PrintPages(*target); });
    preview.exec();
}

}  // namespace brumo
