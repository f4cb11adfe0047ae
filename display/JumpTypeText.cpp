// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/JumpTypeText.h"

#include <QCoreApplication>

namespace brumo {

// Maps a jump type to its translated label and to the unit of its trend; neither method keeps any
// state.
QString JumpTypeText::Shown(JumpType type) {
    switch (type) {
    case JumpType::kCmj: return QCoreApplication::translate("JumpType", "CMJ");
    case JumpType::kSj: return QCoreApplication::translate("JumpType", "SJ");
    case JumpType::kCmjArms: return QCoreApplication::translate("JumpType", "CMJ (腕振り)");
    case JumpType::kDj: return QCoreApplication::translate("JumpType", "DJ");
    case JumpType::kRj: return QCoreApplication::translate("JumpType", "RJ");
    case JumpType::kRjTime: return QCoreApplication::translate("JumpType", "RJ (時間)");
    }
    // Reached only by a value outside the cases above; without a default, compilers can warn when
    // an enumerator is not handled.
    return QString();
}

QString JumpTypeText::TrendUnit(JumpType type) {
    return JumpTypes::Rebound(type) ? QStringLiteral("m/s") : QStringLiteral("cm");
}

}  // namespace brumo
