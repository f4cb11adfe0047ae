// SPDX-License-Identifier: GPL-3.0-or-later
// The history's testing days: every session of the library (newest first)
// and the board of the one selected, the readiness flags in words and in
// colour; two selected are compared athlete by athlete (each one's best in
// both and the change). A session is reopened in the main window or handed
// on as its report or spreadsheet. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/SessionBoardModel.h"
#include "app/SessionHandOuts.h"
#include "library/TestingSessions.h"

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;

namespace brumo {

class HistoryTestingDays : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(HistoryTestingDays)

public:
    static constexpr const char* kSessionsName = "historySessions";
    static constexpr const char* kBoardName = "historySessionBoard";
    static constexpr const char* kComparisonName = "historySessionComparison";
    static constexpr const char* kReopenName = "historyReopen";

    // `reader`: the library the history shows (the server's or the copy).
    HistoryTestingDays(std::function<AthleteLibrary&()> reader, QWidget* parent);

    // The session reopened in the main window's testing day.
    std::function<void(const TestingSession&)> reopen;
    // Where hand-outs are proposed, and what they said.
    std::function<QString()> folder;
    std::function<void(const QString&)> said;
    SessionHandOuts& HandOuts() { return handOuts_; }

    // Reads the sessions again.
    void Refresh();
    const std::vector<TestingSession>& Sessions() const { return sessions_; }
    // Selects the sessions at these rows of the list (tests).
    void Select(const std::vector<int>& rows);
    const SessionBoardModel& Board() const { return board_; }
    const QStandardItemModel& Comparison() const { return comparison_; }

private:
    std::vector<int> SelectedRows() const;
    void ShowSelected();
    bool BoardOf(const TestingSession& session, std::vector<BoardRow>& rows, QString& error);

    std::function<AthleteLibrary&()> reader_;
    std::vector<TestingSession> sessions_;
    QStandardItemModel list_;
    QTableView* listView_ = nullptr;
    SessionBoardModel board_;
    QSortFilterProxyModel* sorted_ = nullptr;
    QStandardItemModel comparison_;
    QStackedWidget* lower_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* reopen_ = nullptr;
    QPushButton* report_ = nullptr;
    QPushButton* export_ = nullptr;
    SessionHandOuts handOuts_{this};
};

}  // namespace brumo
