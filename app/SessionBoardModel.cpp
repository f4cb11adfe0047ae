// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionBoardModel.h"

#include <QColor>
#include <QCoreApplication>
#include <limits>

namespace brumo {

// Holds one day's board for the attached views, which pull each cell from data() by row, column
// and role. SetRows swaps the whole board inside a model reset, so views drop their old indexes
// and read again; rebound_ is set before that, since the display text of the new rows depends on
// it. Text comes from SessionBoard, while kSortRole returns typed values that a sorting view
// compares.
void SessionBoardModel::SetRows(std::vector<BoardRow> rows, bool rebound) {
    rebound_ = rebound;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A valid parent is a cell, and the cells of a flat table have no children, hence 0.
int SessionBoardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SessionBoardModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant SessionBoardModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The session report's titles: one wording for the day on paper and on screen.
    return section >= 0 && section < kColumns
               ? QCoreApplication::translate("Report", SessionBoard::Title(section))
               : QVariant();
}

QVariant SessionBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const BoardRow& r = rows_[static_cast<size_t>(index.row())];
    const double none = std::numeric_limits<double>::lowest();  // sorts last, descending
    // A change needs both a best and a baseline; without either, the column sorts by none instead
    // of whatever flag.change holds.
    const bool changed = r.best && r.baseline;
    if (role == Qt::ForegroundRole && r.flag.flagged && index.column() >= kChange) {
        return QColor(192, 0, 0);
    }
    if (role == Qt::TextAlignmentRole) {
        const bool text = index.column() == kName || index.column() == kReadiness;
        return static_cast<int>((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    if (role == kSortRole) {
        switch (index.column()) {
            case kNumber:
                return static_cast<qulonglong>(r.subject);
            case kName:
                return QString::fromStdString(r.name);
            case kJumps:
                return r.jumps;
            case kBest:
                return r.best.value_or(none);
            case kMean:
                return r.mean.value_or(none);
            case kRank:
                // A rank of 0 means unranked and becomes the largest int: ranks 2, 0, 1 sort
                // ascending as 1, 2, unranked.
                return r.rank > 0 ? r.rank : std::numeric_limits<int>::max();
            case kChange:
                return changed ? r.flag.change : none;
            case kReadiness:
                return r.flag.flagged ? 1 : 0;
            default:
                return {};
        }
    }
    if (role != Qt::DisplayRole) return {};
    // The verdict is a phrase to translate, so it bypasses Cell, whose text is shown as it comes.
    if (index.column() == kReadiness) {
        return QCoreApplication::translate("Report", SessionBoard::Verdict(r));
    }
    return QString::fromStdString(SessionBoard::Cell(r, index.column(), rebound_));
}

}  // namespace brumo
