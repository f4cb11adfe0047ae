// SPDX-License-Identifier: GPL-3.0-or-later
// A testing session handed on: its report as a PDF and its series as a
// spreadsheet (CSV or XLSX), written where the coach chose, from the
// testing day's menu and from the history alike (the same code the command
// line's session report and export use). Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/HandOutFile.h"
#include "core/PowerFormula.h"
#include "core/SessionBoard.h"
#include "library/TestingSessions.h"

class QWidget;

namespace brumo {

class SessionHandOuts {
    Q_DECLARE_TR_FUNCTIONS(SessionHandOuts)

public:
    explicit SessionHandOuts(QWidget* parent) : file_(parent) {}

private:
    HandOutFile file_;

public:
    // The file dialog (tests stand in for it).
    HandOutFile::Choose& choose = file_.choose;

    // The report of `session` with its board, proposed in `folder`: the
    // path written, or empty (cancelled, or `error` says why).
    QString Report(const TestingSession& session, const std::vector<BoardRow>& board,
                   const QString& folder, std::string& error);
    // The session's series from `library` as a spreadsheet.
    QString Export(AthleteLibrary& library, const TestingSession& session, PowerFormula formula,
                   const QString& folder, std::string& error);
};

}  // namespace brumo
