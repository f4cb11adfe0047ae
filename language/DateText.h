// SPDX-License-Identifier: GPL-3.0-or-later
// Dates as the station writes them for people, one form per interface
// language across the reports, the charts and the hand-outs' date cells
// (2026/12/17 in Japanese, 2026-12-17 in English): the form is the
// catalog's, so a language brings its own with its texts.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace brumo {

class DateText {
public:
    static QString Day(const QDate& day);               // 2026/12/17
    static QString Minute(const QDateTime& when);       // 2026/12/17 20:51
    static QString Second(const QDateTime& when);       // 2026/12/17 20:51:52
    // The same form as a spreadsheet's number format ("yyyy/mm/dd hh:mm:ss").
    static QString SheetFormat();
    // Qt's format letters of the day ("yyyy/MM/dd"), for a date field.
    static QString DayForm();
};

}  // namespace brumo
