// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/JumpTypeText.h"

#include <QCoreApplication>
#include <QStringList>

namespace brumo {

// Turns jump types and measured series into the words shown for them. Described finds a series'
// type with JumpTypes::Of, takes its name from Shown and adds the box height or test length when
// there is one. Names are translated by the running application under the context "JumpType"; the
// power texts come ready made from BoscoPower and are only converted.
QString JumpTypeText::Shown(JumpType type) {
    switch (type) {
        case JumpType::kCmj:
            return QCoreApplication::translate("JumpType", "CMJ");
        case JumpType::kSj:
            return QCoreApplication::translate("JumpType", "SJ");
        case JumpType::kCmjArms:
            return QCoreApplication::translate("JumpType", "CMJ (腕振り)");
        case JumpType::kDj:
            return QCoreApplication::translate("JumpType", "DJ");
        case JumpType::kRj:
            return QCoreApplication::translate("JumpType", "RJ");
        case JumpType::kRjTime:
            return QCoreApplication::translate("JumpType", "RJ (時間)");
    }
    // Reached only by a value outside the cases; without a default a compiler can warn about a
    // type not handled above.
    return QString();
}

QString JumpTypeText::TrendUnit(JumpType type) {
    return JumpTypes::Rebound(type) ? QStringLiteral("m/s") : QStringLiteral("cm");
}

QString JumpTypeText::Described(const ResultSet& series) {
    const JumpType type = JumpTypes::Of(series);
    // With dropCm 0 the series falls through to the bare name, so no "0 cm" is shown.
    if (type == JumpType::kDj && series.dropCm > 0) {
        return QCoreApplication::translate("JumpType", "%1 (台 %2 cm)")
            .arg(Shown(type))
            .arg(series.dropCm);
    }
    if (type == JumpType::kRjTime && series.testSeconds > 0) {
        return QCoreApplication::translate("JumpType", "%1 %2 秒")
            .arg(Shown(type))
            .arg(series.testSeconds);
    }
    return Shown(type);
}

QString JumpTypeText::Bosco(const BoscoSummary& bosco) {
    return QString::fromStdString(BoscoPower::Said(bosco));
}

QString JumpTypeText::BoscoParts(const BoscoSummary& bosco) {
    return QString::fromStdString(BoscoPower::SaidParts(bosco));
}

}  // namespace brumo
