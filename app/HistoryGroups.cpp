// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryGroups.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/SessionStartDialog.h"

namespace brumo {
namespace {

// Shows the library's groups beside the members of the selected one and runs the coach's changes
// on them. Each command asks for or collects its input, calls AthleteGroups on the library reader_
// returns at that moment, reads both lists again with Refresh and ends in Done, which sets the
// notice. The table cells double as data: group names and athlete numbers are read back from
// column 0.
QStandardItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

// setModel gives the view a new selection model, so connections to selectionModel() must be made
// after this. The view does not own the model.
QTableView* Table(QStandardItemModel& model, const char* name, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

}  // namespace

HistoryGroups::HistoryGroups(std::function<AthleteLibrary&()> reader, QWidget* parent)
    : QWidget(parent), reader_(std::move(reader)) {
    groups_.setHorizontalHeaderLabels({tr("グループ"), tr("人数")});
    members_.setHorizontalHeaderLabels({tr("番号"), tr("名前")});
    groupView_ = Table(groups_, kGroupsName, this);
    groupView_->setSelectionMode(QAbstractItemView::SingleSelection);
    memberView_ = Table(members_, kMembersName, this);
    memberView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->hide();
    auto button = [this](const QString& text, bool (HistoryGroups::*run)()) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        return b;
    };
    auto* left = new QVBoxLayout;
    left->addWidget(groupView_, 1);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(button(tr("新しいグループ(&N)..."), &HistoryGroups::NewGroup));
    groupButtons->addWidget(button(tr("グループを削除(&D)"), &HistoryGroups::RemoveGroup));
    left->addLayout(groupButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(memberView_, 1);
    auto* memberButtons = new QHBoxLayout;
    memberButtons->addWidget(button(tr("選手を加える(&A)..."), &HistoryGroups::AddMembers));
    memberButtons->addWidget(button(tr("選手を外す(&R)"), &HistoryGroups::RemoveMembers));
    right->addLayout(memberButtons);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addLayout(columns, 1);
    connect(groupView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowMembers(); });
    Refresh();
}

void HistoryGroups::Refresh() {
    // Taken before the rows are removed, because the selection goes with them.
    const QString kept = SelectedGroup();
    QString error;
    const std::vector<GroupRow> all = AthleteGroups(reader_()).List(error);
    groups_.removeRows(0, groups_.rowCount());
    for (const GroupRow& g : all) {
        groups_.appendRow({Cell(g.name), Cell(QString::number(g.members), Qt::AlignRight)});
    }
    // The commands call Done after Refresh, so their own result is what the notice shows last.
    if (!error.isEmpty()) Done(false, error);
    if (!kept.isEmpty()) SelectGroup(kept);
    // Called outright too: with nothing selected before or after, no selection signal would come
    // to empty the member list.
    ShowMembers();
}

// A name that no row has, such as that of a group just removed, leaves the selection as it is.
void HistoryGroups::SelectGroup(const QString& name) {
    for (int row = 0; row < groups_.rowCount(); ++row) {
        if (groups_.item(row, 0)->text() != name) continue;
        groupView_->selectionModel()->select(
            groups_.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

// An empty string stands for no selection. The text of column 0 is the name handed to
// AthleteGroups, so that cell must hold it undecorated.
QString HistoryGroups::SelectedGroup() const {
    const QModelIndexList rows = groupView_->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : groups_.item(rows.front().row(), 0)->text();
}

void HistoryGroups::ShowMembers() {
    // Emptied before either early return, so a failed read or a lost selection does not leave
    // another group's members on view.
    members_.removeRows(0, members_.rowCount());
    const QString group = SelectedGroup();
    if (group.isEmpty()) return;
    std::vector<AthleteRow> members;
    QString error;
    if (!AthleteGroups(reader_()).Members(group, members, error)) {
        Done(false, error);
        return;
    }
    for (const AthleteRow& a : members) {
        // RemoveMembers parses this number back with toUInt: 12 is kept as "12". A prefix or digit
        // grouping here would turn it into 0.
        members_.appendRow({Cell(QString::number(a.subjectNumber), Qt::AlignRight), Cell(a.name)});
    }
}

bool HistoryGroups::Ask(const QString& title, const QString& label, QString& text) {
    if (askText) return askText(title, label, text);
    bool ok = false;
    text = QInputDialog::getText(this, title, label, QLineEdit::Normal, QString(), &ok);
    return ok;
}

// Hands `ok` back so that a command can end with it; success also clears an earlier failure from
// the notice.
bool HistoryGroups::Done(bool ok, const QString& error) {
    notice_->setText(ok ? QString() : error);
    notice_->setVisible(!ok);
    return ok;
}

bool HistoryGroups::NewGroup() {
    QString name, numbers;
    if (!Ask(tr("新しいグループ"), tr("グループの名前(&N)"), name)) return false;
    // Checked before the numbers are asked for, so a refused name ends the command after one
    // question.
    if (!AthleteGroups::ValidName(name))
        return Done(false, tr("グループの名前は 1 から 100 文字で入力してください。"));
    if (!Ask(tr("新しいグループ"), tr("選手の番号 (例: 3, 5, 12)(&A)"), numbers)) return false;
    std::vector<uint32_t> list;
    if (!SessionStartDialog::ParseNumbers(numbers, list)) {
        return Done(false, tr("番号をカンマで区切って入力してください (例: 3, 5, 12)。"));
    }
    QString error;
    const bool ok = AthleteGroups(reader_()).Add(name, list, error);
    // Runs after a failure as well, so the lists show what the library holds now.
    Refresh();
    // Only after Refresh does the new group have a row to select; this replaces the selection
    // Refresh restored.
    if (ok) SelectGroup(name);
    return Done(ok, error);
}

bool HistoryGroups::AddMembers() {
    const QString group = SelectedGroup();
    QString numbers;
    // The group is tested first, so without a selection no input box opens.
    if (group.isEmpty() || !Ask(group, tr("加える選手の番号 (例: 3, 5, 12)(&A)"), numbers))
        return false;
    std::vector<uint32_t> list;
    if (!SessionStartDialog::ParseNumbers(numbers, list)) {
        return Done(false, tr("番号をカンマで区切って入力してください (例: 3, 5, 12)。"));
    }
    QString error;
    const bool ok = AthleteGroups(reader_()).Add(group, list, error);
    Refresh();
    return Done(ok, error);
}

bool HistoryGroups::RemoveMembers() {
    const QString group = SelectedGroup();
    std::vector<uint32_t> list;
    for (const QModelIndex& i : memberView_->selectionModel()->selectedRows()) {
        list.push_back(members_.item(i.row(), 0)->text().toUInt());
    }
    // An empty list must not reach Remove: RemoveGroup passes just that to remove the whole group.
    if (group.isEmpty() || list.empty()) return false;
    QString error;
    const bool ok = AthleteGroups(reader_()).Remove(group, list, error);
    Refresh();
    return Done(ok, error);
}

bool HistoryGroups::RemoveGroup() {
    const QString group = SelectedGroup();
    if (group.isEmpty()) return false;
    QString error;
    // The empty list asks for the group itself to go, not for some of its members.
    const bool ok = AthleteGroups(reader_()).Remove(group, {}, error);
    Refresh();
    return Done(ok, error);
}

}  // namespace brumo
