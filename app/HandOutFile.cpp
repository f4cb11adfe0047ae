// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HandOutFile.h"

#include <QFileDialog>

#include "platform/RegularFile.h"

namespace brumo {

// Asks where a hand-out is to be saved and settles its extension or format; nothing is written
// here. Pdf and Spreadsheet both go through the replaceable `choose`, whose empty path means
// cancelled.
HandOutFile::HandOutFile(QWidget* parent) : parent_(parent) {
    choose = [this](const QString& caption, const QString& proposed, const QString& filters,
                    QString& filter) {
        return QFileDialog::getSaveFileName(parent_, caption, proposed, filters, &filter)
            .toStdString();
    };
}

QString HandOutFile::ReportCaption() {
    return tr("レポートの書き出し");
}

QString HandOutFile::SpreadsheetCaption() {
    return tr("表計算ファイルへの書き出し");
}

std::string HandOutFile::Pdf(const QString& caption, const std::string& proposed) {
    QString filter = tr("PDF (*.pdf)");
    const std::string path =
        choose(caption, QString::fromStdString(proposed) + QStringLiteral(".pdf"), filter, filter);
    // A cancelled path goes back untouched, so that the extension rule cannot make a name out of
    // it.
    return path.empty() ? path : RegularFile::WithExtension(path, ".pdf");
}

std::optional<HandOutFile::Sheet> HandOutFile::Spreadsheet(const QString& caption,
                                                           const std::string& proposed) {
    const QString csv = tr("CSV (UTF-8) (*.csv)");
    const QString xlsx = tr("Excel ブック (*.xlsx)");
    // The workbook filter goes in as the one proposed; a `choose` that leaves it alone gets a
    // workbook.
    QString filter = xlsx;
    Sheet sheet;
    sheet.path = choose(caption, QString::fromStdString(proposed) + QStringLiteral(".xlsx"),
                        xlsx + QStringLiteral(";;") + csv, filter);
    if (sheet.path.empty()) return std::nullopt;
    sheet.format = ChosenFormat(sheet.path, filter, csv);
    return sheet;
}

SpreadsheetFile::Format HandOutFile::ChosenFormat(std::string& path, const QString& filter,
                                                  const QString& csvFilter) {
    // The filter is compared as text, so csvFilter must be the very string offered in the dialog.
    // A filter that differs from it, an empty one too, counts as kXlsx.
    return SpreadsheetFile::ForName(path, filter == csvFilter ? SpreadsheetFile::Format::kCsvUtf8
                                                              : SpreadsheetFile::Format::kXlsx);
}

}  // namespace brumo
