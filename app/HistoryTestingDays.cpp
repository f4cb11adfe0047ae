// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryTestingDays.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <map>

#include "language/JumpTypeText.h"
#include "library/SessionDay.h"
#include "platform/NumberText.h"

namespace brumo {
namespace {

// Lists the testing sessions and shows, below them, a board for one selected or a comparison for
// two. Refresh fills sessions_ and list_ in the same order; a selection change runs ShowSelected,
// which uses the row numbers as indices into sessions_, loads boards through BoardOf and picks the
// lower page. The buttons act on a single selected session and report through the callbacks the
// owner sets. Library access goes through reader_ at the time of each call.
QStandardItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

}  // namespace

HistoryTestingDays::HistoryTestingDays(std::function<AthleteLibrary&()> reader, QWidget* parent)
    : QWidget(parent), reader_(std::move(reader)) {
    list_.setHorizontalHeaderLabels(
        {tr("日付"), tr("グループ / 番号"), tr("跳躍の種類"), tr("一人の跳躍数"), tr("メモ")});
    listView_ = new QTableView(this);
    listView_->setObjectName(QString::fromLatin1(kSessionsName));
    listView_->setModel(&list_);
    listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView_->verticalHeader()->hide();
    listView_->horizontalHeader()->setStretchLastSection(true);
    listView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // The proxy sorts what the view shows by the values under kSortRole, not by the displayed
    // text; board_ keeps its own row order.
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(&board_);
    sorted_->setSortRole(SessionBoardModel::kSortRole);
    auto* board = new QTableView(this);
    board->setObjectName(QString::fromLatin1(kBoardName));
    board->setModel(sorted_);
    board->setSortingEnabled(true);
    board->sortByColumn(SessionBoardModel::kNumber, Qt::AscendingOrder);
    board->verticalHeader()->hide();
    board->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* compared = new QTableView(this);
    compared->setObjectName(QString::fromLatin1(kComparisonName));
    compared->setModel(&comparison_);
    compared->verticalHeader()->hide();
    compared->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lower_ = new QStackedWidget(this);
    // The order of these two calls fixes the page numbers ShowSelected uses: 0 for the board, 1
    // for the comparison.
    lower_->addWidget(board);
    lower_->addWidget(compared);

    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->hide();
    reopen_ = new QPushButton(tr("テスト日を再開(&O)"), this);
    reopen_->setObjectName(QString::fromLatin1(kReopenName));
    report_ = new QPushButton(tr("レポート(&R)..."), this);
    export_ = new QPushButton(tr("書き出し(&X)..."), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(tr("二つ選ぶと比較します。"), this), 1);
    buttons->addWidget(reopen_);
    buttons->addWidget(report_);
    buttons->addWidget(export_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addWidget(listView_, 2);
    layout->addLayout(buttons);
    layout->addWidget(lower_, 3);

    // Null unless exactly one row is selected. The pointer leads into sessions_ and holds only
    // until Refresh assigns that vector anew.
    auto one = [this]() -> const TestingSession* {
        const std::vector<int> rows = SelectedRows();
        return rows.size() == 1 ? &sessions_[static_cast<size_t>(rows[0])] : nullptr;
    };
    connect(reopen_, &QPushButton::clicked, this, [this, one] {
        if (const TestingSession* s = one(); s != nullptr && reopen) reopen(*s);
    });
    // A reason in `why` wins over the path. With both empty the owner is told an empty string, and
    // with a path alone that it was saved.
    auto tell = [this](const QString& written, const std::string& why) {
        if (said)
            said(why.empty() ? (written.isEmpty() ? QString() : tr("保存しました: %1").arg(written))
                             : QString::fromStdString(why));
    };
    connect(report_, &QPushButton::clicked, this, [this, one, tell] {
        const TestingSession* s = one();
        std::vector<BoardRow> rows;
        QString error;
        // BoardOf has already put a failed read in the notice, so the handler just stops.
        if (s == nullptr || !BoardOf(*s, rows, error)) return;
        std::string why;
        const QString written = handOuts_.Report(*s, rows, folder ? folder() : QString(), why);
        tell(written, why);
    });
    connect(export_, &QPushButton::clicked, this, [this, one, tell] {
        const TestingSession* s = one();
        if (s == nullptr) return;
        std::string why;
        const QString written = handOuts_.Export(reader_(), *s, PowerFormula::kNone,
                                                 folder ? folder() : QString(), why);
        tell(written, why);
    });
    // Must follow setModel, which creates the selection model listened to here.
    connect(listView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowSelected(); });
    // Comes last because it ends in ShowSelected, which needs the buttons, the notice and the
    // lower pages to exist.
    Refresh();
}

void HistoryTestingDays::Refresh() {
    QString error;
    sessions_ = TestingSessions(reader_()).List(error);
    list_.removeRows(0, list_.rowCount());
    // Row n of list_ must stand for sessions_[n]. The list is therefore shown without a sorting
    // proxy; adding one would need its rows mapped back first.
    for (const TestingSession& s : sessions_) {
        list_.appendRow({Cell(s.day), Cell(s.Listed()), Cell(JumpTypeText::Shown(s.type)),
                         Cell(QString::number(s.seriesSize), Qt::AlignRight), Cell(s.notes)});
    }
    notice_->setText(error);
    notice_->setVisible(!error.isEmpty());
    // The removed rows took the selection with them, so this empties the board and disables the
    // three buttons. It runs after the notice is set, since BoardOf may write there too.
    ShowSelected();
}

// Each call that changes the selection runs ShowSelected: Select({0, 1}) first shows the board of
// row 0, then the comparison. Rows add up because the flags do not include Clear.
void HistoryTestingDays::Select(const std::vector<int>& rows) {
    listView_->clearSelection();
    for (int row : rows) {
        listView_->selectionModel()->select(
            list_.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

std::vector<int> HistoryTestingDays::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : listView_->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // selectedRows() promises no row order, and ShowSelected takes the first entry as the newer
    // session. Rows 4 and 1 come back as {1, 4} whichever was clicked first.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// `rows` is assigned only on success; a failure leaves it as passed in and shows the error in the
// notice.
bool HistoryTestingDays::BoardOf(const TestingSession& session, std::vector<BoardRow>& rows,
                                 QString& error) {
    std::vector<BoardEntry> entries;
    if (!SessionDay::Entries(reader_(), session, entries, error)) {
        notice_->setText(error);
        notice_->show();
        return false;
    }
    rows = SessionBoard::Of(entries);
    return true;
}

void HistoryTestingDays::ShowSelected() {
    const std::vector<int> rows = SelectedRows();
    reopen_->setEnabled(rows.size() == 1);
    report_->setEnabled(rows.size() == 1);
    export_->setEnabled(rows.size() == 1);
    QString error;
    if (rows.size() == 2) {
        // The newer session against the older (the list is newest first).
        const TestingSession& newer = sessions_[static_cast<size_t>(rows[0])];
        const TestingSession& older = sessions_[static_cast<size_t>(rows[1])];
        std::vector<BoardRow> now, before;
        // Both boards are read before comparison_ is touched, so a failed read does not leave it
        // half filled.
        if (!BoardOf(newer, now, error) || !BoardOf(older, before, error)) return;
        // Holds pointers into `before`, which must stay unchanged while they are in use. For a
        // repeated subject, emplace keeps the first row.
        std::map<uint32_t, const BoardRow*> earlier;
        for (const BoardRow& r : before) earlier.emplace(r.subject, &r);
        // clear() drops the header labels as well, so they are set again, with the two days as
        // column titles.
        comparison_.clear();
        comparison_.setHorizontalHeaderLabels(
            {tr("番号"), tr("名前"), older.day, newer.day, tr("変化")});
        const bool rebound = JumpTypes::Rebound(newer.type);
        auto value = [rebound](const std::optional<double>& v) {
            return QString::fromStdString(SessionBoard::Value(v, rebound));
        };
        // The newer board decides the rows: an athlete found only in the older one gets none, and
        // one found only in the newer has no earlier value.
        for (const BoardRow& r : now) {
            auto at = earlier.find(r.subject);
            const std::optional<double> then =
                at != earlier.end() ? at->second->best : std::nullopt;
            QString change = QStringLiteral("-");
            // A change needs a best on both days, otherwise "-" stays. It is newer minus older:
            // 32.5 after 30.0 gives 2.5, and a drop is negative.
            if (r.best && then) {
                const double d = *r.best - *then;
                change = QString::fromStdString(SessionBoard::Change(d, rebound));
            }
            comparison_.appendRow(
                {Cell(QString::number(r.subject), Qt::AlignRight),
                 Cell(QString::fromStdString(r.name)), Cell(value(then), Qt::AlignRight),
                 Cell(value(r.best), Qt::AlignRight), Cell(change, Qt::AlignRight)});
        }
        lower_->setCurrentIndex(1);
        return;
    }
    std::vector<BoardRow> board;
    bool rebound = false;
    if (rows.size() == 1) {
        const TestingSession& chosen = sessions_[static_cast<size_t>(rows[0])];
        // The result can be ignored: after a failure `board` is still empty, and the notice tells
        // why.
        BoardOf(chosen, board, error);
        rebound = JumpTypes::Rebound(chosen.type);
    }
    // Also reached with no session or with three or more selected; the empty rows then clear the
    // board shown before.
    board_.SetRows(std::move(board), rebound);
    lower_->setCurrentIndex(0);
}

}  // namespace brumo
