// SPDX-License-Identifier: GPL-3.0-or-later
// The history's groups (a team, a training group): every group with its
// members counted, the members of the one selected, and the coach's
// changes — a new group, athletes added by number, members taken out, a
// group removed (its athletes and series stay). What the library refuses
// is said here. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QWidget>
#include <functional>

#include "library/AthleteGroups.h"

class QLabel;
class QTableView;

namespace brumo {

class HistoryGroups : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(HistoryGroups)

public:
    static constexpr const char* kGroupsName = "historyGroups";
    static constexpr const char* kMembersName = "historyMembers";

    HistoryGroups(std::function<AthleteLibrary&()> reader, QWidget* parent);

    // Asks for a line of text (an input box; tests answer): false when cancelled.
    std::function<bool(const QString& title, const QString& label, QString& text)> askText;

    void Refresh();
    const QStandardItemModel& Groups() const { return groups_; }
    const QStandardItemModel& Members() const { return members_; }
    void SelectGroup(const QString& name);
    // The commands (their buttons; tests call them): false with the
    // failure said.
    bool NewGroup();
    bool AddMembers();
    bool RemoveMembers();
    bool RemoveGroup();

private:
    QString SelectedGroup() const;
    void ShowMembers();
    bool Ask(const QString& title, const QString& label, QString& text);
    bool Done(bool ok, const QString& error);

    std::function<AthleteLibrary&()> reader_;
    QStandardItemModel groups_;
    QStandardItemModel members_;
    QTableView* groupView_ = nullptr;
    QTableView* memberView_ = nullptr;
    QLabel* notice_ = nullptr;
};

}  // namespace brumo
