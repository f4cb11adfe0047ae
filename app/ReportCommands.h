// SPDX-License-Identifier: GPL-3.0-or-later
// The window's hand-outs of the series on the screen: File → Export report
// (a PDF), Print and Print preview (Qt's print dialog), and Export (CSV in
// UTF-8 or XLSX, the format chosen by the file dialog's filter). The pages
// are the same SeriesReport the command line writes. Lives on the UI thread.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "app/HandOutFile.h"
#include "core/MessageHost.h"
#include "core/SeriesStatistics.h"
#include "core/StationDocument.h"
#include "exports/SpreadsheetFile.h"

class QPrinter;
class QWidget;

namespace brumo {

class ReportCommands {
public:
    // Shows Qt's print dialog for `printer`; false when cancelled.
    using PrintDialog = std::function<bool(QPrinter& printer)>;

    ReportCommands(const StationDocument& doc, const SeriesStatistics& statistics,
                   MessageHost& host, QWidget* parent);

private:
    HandOutFile file_;

public:
    // The save dialog (tests stand in for it).
    HandOutFile::Choose& choose = file_.choose;
    PrintDialog printDialog;
    // Where a hand-out of the current series is proposed, without extension.
    std::function<std::string()> proposedBase;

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
