// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/DateText.h"

#include <QCoreApplication>

namespace brumo {

QString DateText::DayForm() {
    // Qt's date format letters; an English catalog says "yyyy-MM-dd".
    static const char* const kForm = QT_TRANSLATE_NOOP("DateText", "yyyy/MM/dd");
    const QString form = QCoreApplication::translate("DateText", kForm);
    // A catalog's form without a year, month and day is not a date form.
    const bool whole = form.contains(QStringLiteral("yyyy")) && form.contains(QStringLiteral("MM")) &&
                       form.contains(QStringLiteral("dd"));
    return whole ? form : QStringLiteral("yyyy/MM/dd");
}

QString DateText::Day(const QDate& day) {
    return day.isValid() ? day.toString(DayForm()) : QString();
}

QString DateText::Minute(const QDateTime& when) {
    return when.isValid() ? when.toString(DayForm() + QStringLiteral(" HH:mm")) : QString();
}

QString DateText::Second(const QDateTime& when) {
    return when.isValid() ? when.toString(DayForm() + QStringLiteral(" HH:mm:ss")) : QString();
}

QString DateText::SheetFormat() {
    // Spreadsheets write months as "mm" and tell them from minutes by place.
    return DayForm().replace(QStringLiteral("MM"), QStringLiteral("mm")) + QStringLiteral(" hh:mm:ss");
}

}  // namespace brumo
