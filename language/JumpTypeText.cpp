// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/JumpTypeText.h"

#include <QCoreApplication>
#include <QStringList>

namespace brumo {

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
    return QString();
}

QString JumpTypeText::TrendUnit(JumpType type) {
    return JumpTypes::Rebound(type) ? QStringLiteral("m/s") : QStringLiteral("cm");
}

QString JumpTypeText::Described(const ResultSet& series) {
    const JumpType type = JumpTypes::Of(series);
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
    if (!bosco.timed) return {};
    const QString value =
        bosco.wattsPerKg ? QString::number(*bosco.wattsPerKg, 'f', 2) : QStringLiteral("-");
    return QCoreApplication::translate("JumpType", "平均パワー %1 W/kg").arg(value);
}

QString JumpTypeText::BoscoParts(const BoscoSummary& bosco) {
    if (bosco.parts.empty()) return {};
    QStringList values;
    for (const BoscoPart& part : bosco.parts) {
        values << (part.wattsPerKg ? QString::number(*part.wattsPerKg, 'f', 2)
                                   : QStringLiteral("-"));
    }
    const double every = bosco.parts.front().toSeconds - bosco.parts.front().fromSeconds;
    return QCoreApplication::translate("JumpType", "%1 秒ごと %2 W/kg")
        .arg(every, 0, 'f', 0)
        .arg(values.join(QStringLiteral(" / ")));
}

}  // namespace brumo
