// SPDX-License-Identifier: GPL-3.0-or-later
// The library's time text, "YYYY-MM-DD HH:MM:SS" in local time (a series'
// start, when an athlete was last measured): made, read and cut to its day
// in this one place for every reader (the history, the reports, the command
// line, the testing day).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace brumo {

class LibraryTime {
public:
    static QDateTime Parse(const QString& text);
    static QString Text(const QDateTime& when);
    // "YYYY-MM-DD": the day of a time text (such days sort as dates do).
    static QString Day(const QString& text) { return text.left(10); }
    static QDate Date(const QString& text) { return QDate::fromString(Day(text), Qt::ISODate); }
};

}  // namespace brumo
