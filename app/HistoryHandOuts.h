// SPDX-License-Identifier: GPL-3.0-or-later
// What the history window hands out: the athlete's report (PDF) over a
// span of dates, and the chosen series (or all of the span) as a
// spreadsheet, read again from their result files. Lives on the UI thread.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "app/HandOutFile.h"
#include "library/AthleteLibrary.h"

class QWidget;

namespace brumo {

class HistoryHandOuts {
public:
    explicit HistoryHandOuts(QWidget* parent);

private:
    HandOutFile file_;

public:
    // The file dialog (tests stand in for it).
    HandOutFile::Choose& choose = file_.choose;
    // How the station estimates power now: the spreadsheet's power columns
    // follow it as the main window's hand-outs do (none when not set).
    std::function<PowerFormula()> powerFormula;
    // The station's result folder, where the dialogs open (in the
    // athlete's folder there when it has one).
    std::function<std::string()> resultFolder;

    // The path written, or empty (cancelled, or failed: Error() says why).
    std::string Report(const AthleteRow& athlete, const std::vector<HistoryRow>& rows, QDate from,
                       QDate to);
    // `rows`' series as `library` keeps them; a series it cannot read is
    // left out and named in Unread().
    std::string Export(const AthleteLibrary& library, const AthleteRow& athlete,
                       const std::vector<HistoryRow>& rows);
    const QString& Error() const { return error_; }
    const QStringList& Unread() const { return unread_; }

private:
    // The name a dialog proposes for `athlete`'s hand-out (no extension).
    std::string Proposed(const AthleteRow& athlete) const;

    QString error_;
    QStringList unread_;
};

}  // namespace brumo
