// SPDX-License-Identifier: GPL-3.0-or-later
// The window's hand-outs of the series on the screen: File → Export report
// (a PDF), Print and Print preview (Qt's print dialog), and Export (CSV in
// UTF-8 or XLSX, the format chosen by the file dialog's filter). The pages
// are the same SeriesReport the command line writes. Lives on the UI thread.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "core/MessageHost.h"
#include "core/SeriesStatistics.h"
#include "core/StationDocument.h"
#include "exports/SpreadsheetFile.h"

class QPrinter;
class QWidget;

namespace brumo {

class ReportCommands {
public:
    // Asks for a file to write: caption, proposed path, the dialog's
    // filters; the chosen filter is returned through `filter`. Empty when
    // cancelled. Tests stand in for the dialog.
    using ChooseTarget = std::function<std::string(const QString& caption, const QString& proposed,
                                                   const QString& filters, QString& filter)>;
    // Shows Qt's print dialog for `printer`; false when cancelled.
    using PrintDialog = std::function<bool(QPrinter& printer)>;

    ReportCommands(const StationDocument& doc, const SeriesStatistics& statistics,
                   MessageHost& host, QWidget* parent);

    ChooseTarget choose;
    PrintDialog printDialog;
    // Where a hand-out of the current series is proposed, without extension.
    std::function<std::string()> proposedBase;

    // The spreadsheet format of a chosen name: its extension (.csv, .xlsx)
    // when it has one of those, else the dialog's filter (`csvFilter`:
    // CSV). A name without an extension gets the format's.
    static SpreadsheetFile::Format ChosenFormat(std::string& path, const QString& filter,
                                                const QString& csvFilter);
    // Where a hand-out's dialog opens: `name` in the athlete's folder of the
    // result folder (`stem`, as ResultFileTexts names it) where the athlete
    // has one, else in the result folder itself; never the program's
    // working folder.
    static std::string InAthletesFolder(const std::string& resultFolder, const std::string& stem,
                                        const std::string& name);

    // A series with a jump to hand out.
    bool Enabled() const;
    // The path written, or empty (cancelled, or failed after a message).
    std::string ExportReport();
    std::string Export();
    bool Print();
    void PrintPreview();

private:
    void PrintPages(QPrinter& printer) const;
    QString Source() const;

    const StationDocument& doc_;
    const SeriesStatistics& statistics_;
    MessageHost& host_;
    QWidget* parent_;
};

}  // namespace brumo
