// SPDX-License-Identifier: GPL-3.0-or-later
// A testing day's leaderboard as a table the window's views show and sort
// (the dock beside the roster, the history's sessions): one row an athlete
// in the roster's order, the numbers sorted as numbers, a flagged athlete's
// readiness said in words and drawn in red (never colour alone).
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/SessionBoard.h"

namespace brumo {

class SessionBoardModel : public QAbstractTableModel {
public:
    // The board's columns (SessionBoard's, one table rule with the report).
    enum Column {
        kNumber = SessionBoard::kNumber,
        kName = SessionBoard::kName,
        kJumps = SessionBoard::kJumps,
        kBest = SessionBoard::kBest,
        kMean = SessionBoard::kMean,
        kRank = SessionBoard::kRank,
        kChange = SessionBoard::kChange,
        kReadiness = SessionBoard::kReadiness,
        kColumns = SessionBoard::kColumns
    };
    // The value a column sorts by (numbers as numbers; none last).
    static constexpr int kSortRole = Qt::UserRole + 1;

    explicit SessionBoardModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The board anew (a jump landed, the roster moved on).
    // `rebound`: the values are RJ indices (their decimals).
    void SetRows(std::vector<BoardRow> rows, bool rebound);
    const std::vector<BoardRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<BoardRow> rows_;
    bool rebound_ = false;
};

}  // namespace brumo
