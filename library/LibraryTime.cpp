// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryTime.h"

namespace brumo {
namespace {

// Turns times into text and back through one shared format, so `Parse` reads what `Text` writes;
// other text gives an invalid QDateTime.
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

QDateTime LibraryTime::Parse(const QString& text) {
    return QDateTime::fromString(text, kFormat);
}

QString LibraryTime::Text(const QDateTime& when) {
    return when.toString(kFormat);
}

}  // namespace brumo
