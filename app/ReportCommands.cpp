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
namespace {

constexpr const char* kContext = "ReportCommands";

QString Translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

}  // namespace

ReportCommands::ReportCommands(const StationDocument& doc, const SeriesStatistics& statistics,
                               MessageHost& host, QWidget* parent)
    : doc_(doc), statistics_(statistics), host_(host), parent_(parent) {
    choose = [this](const QString& caption, const QString& proposed, const QString& filters,
                    QString& filter) {
        return QFileDialog::getSaveFileName(parent_, caption, proposed, filters, &filter)
            .toStdString();
    };
    printDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent_);
        return dialog.exec() == QDialog::Accepted;
    };
}

SpreadsheetFile::Format ReportCommands::ChosenFormat(std::string& path, const QString& filter,
                                                     const QString& csvFilter) {
    return SpreadsheetFile::ForName(path, filter == csvFilter ? SpreadsheetFile::Format::kCsvUtf8
                                                              : SpreadsheetFile::Format::kXlsx);
}

bool ReportCommands::Enabled() const {
    return doc_.Series().GetJumpCount() > 0;
}

QString ReportCommands::Source() const {
    return QStringLiteral("No.%1 T%2")
        .arg(doc_.Series().subjectNumber)
        .arg(doc_.Series().trialNumber);
}

std::string ReportCommands::InAthletesFolder(const std::string& resultFolder,
                                             const std::string& stem, const std::string& name) {
    const std::string athletes = resultFolder + "/" + stem;
    const bool has = QFileInfo(QString::fromStdString(athletes)).isDir();
    return (has ? athletes : resultFolder) + "/" + name;
}

std::string ReportCommands::ExportReport() {
    if (!Enabled()) return {};
    QString filter = Translated(QT_TRANSLATE_NOOP("ReportCommands", "PDF (*.pdf)"));
    const QString proposed = QString::fromStdString(proposedBase ? proposedBase() : std::string()) +
                             QStringLiteral(".pdf");
    std::string path = choose(Translated(QT_TRANSLATE_NOOP("ReportCommands", "レポートの書き出し")),
                              proposed, filter, filter);
    if (path.empty()) return {};
    path = RegularFile::WithExtension(path, ".pdf");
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
    const QString csv = Translated(QT_TRANSLATE_NOOP("ReportCommands", "CSV (UTF-8) (*.csv)"));
    const QString xlsx = Translated(QT_TRANSLATE_NOOP("ReportCommands", "Excel ブック (*.xlsx)"));
    QString filter = xlsx;
    const QString proposed = QString::fromStdString(proposedBase ? proposedBase() : std::string()) +
                             QStringLiteral(".xlsx");
    std::string path =
        choose(Translated(QT_TRANSLATE_NOOP("ReportCommands", "表計算ファイルへの書き出し")),
               proposed, xlsx + QStringLiteral(";;") + csv, filter);
    if (path.empty()) return {};
    const SpreadsheetFile::Format format = ChosenFormat(path, filter, csv);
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
    QPainter p(&printer);
    for (int page = 0; page < report.PageCount(); ++page) {
        if (page > 0) printer.newPage();
        report.Paint(p, page);
    }
}

bool ReportCommands::Print() {
    if (!Enabled()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* target) { PrintPages(*target); });
    preview.exec();
}

}  // namespace brumo
