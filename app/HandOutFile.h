// SPDX-License-Identifier: GPL-3.0-or-later
// Where a hand-out goes, the one way for every hand-out (a series' report
// and spreadsheet, an athlete's, a testing session's): the save dialog on a
// proposed name, a report's ".pdf" added by the one extension rule, a
// spreadsheet's format from the filter chosen (and then from the name). The
// caller writes it and says the result. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "exports/SpreadsheetFile.h"

class QWidget;

namespace brumo {

class HandOutFile {
    Q_DECLARE_TR_FUNCTIONS(ReportCommands)

public:
    // The save dialog: the path chosen ("" for Cancel), `filter` in and out
    // (the one proposed, the one chosen). Tests answer it.
    using Choose = std::function<std::string(const QString& caption, const QString& proposed,
                                             const QString& filters, QString& filter)>;

    explicit HandOutFile(QWidget* parent);

    Choose choose;

    // A report's path: `proposed` + ".pdf" offered; "" when cancelled.
    std::string Pdf(const QString& caption, const std::string& proposed);
    // A spreadsheet's path and format: `proposed` + ".xlsx" offered, a
    // workbook or CSV (UTF-8) as the filter chosen says; none when cancelled.
    struct Sheet {
        std::string path;
        SpreadsheetFile::Format format = SpreadsheetFile::Format::kXlsx;
    };
    std::optional<Sheet> Spreadsheet(const QString& caption, const std::string& proposed);
    // The same from a path and the filter chosen (`csvFilter`: the CSV one).
    static SpreadsheetFile::Format ChosenFormat(std::string& path, const QString& filter,
                                                const QString& csvFilter);

    // The captions of the two hand-outs of a series or an athlete.
    static QString ReportCaption();
    static QString SpreadsheetCaption();

private:
    QWidget* parent_;
};

}  // namespace brumo
