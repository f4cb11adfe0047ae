// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionBoardModel.h"

#include <QColor>
#include <QCoreApplication>
#include <limits>

namespace brumo {

void SessionBoardModel::SetRows(std::vector<BoardRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int SessionBoardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SessionBoardModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant SessionBoardModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The session report's titles: one wording for the day on paper and on screen.
    static const char* const kTitles[kColumns] = {
        QT_TRANSLATE_NOOP("Report", "番号"), QT_TRANSLATE_NOOP("Report", "名前"),
        QT_TRANSLATE_NOOP("Report", "跳躍数"), QT_TRANSLATE_NOOP("Report", "最高"),
        QT_TRANSLATE_NOOP("Report", "平均"), QT_TRANSLATE_NOOP("Report", "順位"),
        QT_TRANSLATE_NOOP("Report", "変化"), QT_TRANSLATE_NOOP("Report", "判定"),
    };
    return section >= 0 && section < kColumns ? QCoreApplication::translate("Report", kTitles[section])
                                              : QVariant();
}

QVariant SessionBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const BoardRow& r = rows_[static_cast<size_t>(index.row())];
    const double none = std::numeric_limits<double>::lowest();  // sorts last, descending
    auto number = [](const std::optional<double>& v) {
        return v ? QString::number(*v, 'f', 2) : QStringLiteral("-");
    };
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
            case kNumber: return static_cast<qulonglong>(r.subject);
            case kName: return QString::fromStdString(r.name);
            case kJumps: return r.jumps;
            case kBest: return r.best.value_or(none);
            case kMean: return r.mean.value_or(none);
            case kRank: return r.rank > 0 ? r.rank : std::numeric_limits<int>::max();
            case kChange: return changed ? r.flag.change : none;
            case kReadiness: return r.flag.flagged ? 1 : 0;
            default: return {};
        }
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case kNumber: return QString::number(r.subject);
        case kName: return QString::fromStdString(r.name);
        case kJumps: return QString::number(r.jumps);
        case kBest: return number(r.best);
        case kMean: return number(r.mean);
        case kRank: return r.rank > 0 ? QString::number(r.rank) : QStringLiteral("-");
        case kChange:
            return changed ? (r.flag.change >= 0 ? QStringLiteral("+") : QString()) + QString::number(r.flag.change, 'f', 2)
                           : QStringLiteral("-");
        case kReadiness:
            if (r.flag.flagged) return QCoreApplication::translate("Report", "基準値より低い");
            return r.absent ? QCoreApplication::translate("Report", "欠席") : QString();
        default: return {};
    }
}

}  // namespace brumo
