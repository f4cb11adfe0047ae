// SPDX-License-Identifier: GPL-3.0-or-later
// The leaderboard's table: texts as a coach reads them, numbers sorted as
// numbers, a flag in words and in red.
#include "app/SessionBoardModel.h"

#include <QColor>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

namespace brumo {
namespace {

TEST(SessionBoardModel, ItsTextsSortAndFlag) {
    SessionBoardModel model;
    // Baselines 41, 45, 37: SWC 0.8; A 1.0 below (flagged), C best of the day.
    model.SetRows(SessionBoard::Of({{1, "A", false, {40.0, 39.0}, {40.0, 42.0}},
                                    {2, "B", false, {9.5, 45.0}, {44.0, 46.0}},
                                    {3, "C", false, {100.25}, {36.0, 38.0}},
                                    {4, "D", true, {}, {}}}),
                  false);
    ASSERT_EQ(model.rowCount(), 4);
    auto text = [&](int row, int column) { return model.index(row, column).data().toString(); };
    // Heights in cm with one decimal, as every front end shows them.
    EXPECT_EQ(text(0, SessionBoardModel::kBest), QStringLiteral("40.0"));
    EXPECT_EQ(text(0, SessionBoardModel::kChange), QStringLiteral("-1.0"));
    EXPECT_EQ(text(0, SessionBoardModel::kReadiness), QString::fromUtf8("基準値より低い"));
    EXPECT_EQ(model.index(0, SessionBoardModel::kReadiness).data(Qt::ForegroundRole).value<QColor>(),
              QColor(192, 0, 0));
    EXPECT_FALSE(model.index(1, SessionBoardModel::kReadiness).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(text(2, SessionBoardModel::kChange), QStringLiteral("+63.2"));
    EXPECT_EQ(text(3, SessionBoardModel::kRank), QStringLiteral("-"));
    EXPECT_EQ(text(3, SessionBoardModel::kReadiness), QString::fromUtf8("欠席"));
    // Sorted by best, highest first: 100.25 before 45 before 40 (as numbers,
    // not as texts, where "9" and "100" would change places), no jump last.
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    sorted.setSortRole(SessionBoardModel::kSortRole);
    sorted.sort(SessionBoardModel::kBest, Qt::DescendingOrder);
    QStringList order;
    for (int r = 0; r < sorted.rowCount(); ++r) order << sorted.index(r, SessionBoardModel::kName).data().toString();
    EXPECT_EQ(order, (QStringList{"C", "B", "A", "D"}));
    sorted.sort(SessionBoardModel::kRank, Qt::AscendingOrder);
    EXPECT_EQ(sorted.index(3, SessionBoardModel::kName).data().toString(), QStringLiteral("D"));
    // RJ indices with two.
    model.SetRows(SessionBoard::Of({{1, "A", false, {2.126}, {}}}), true);
    EXPECT_EQ(text(0, SessionBoardModel::kBest), QStringLiteral("2.13"));
}

}  // namespace
}  // namespace brumo
