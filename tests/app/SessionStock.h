// SPDX-License-Identifier: GPL-3.0-or-later
// A squad's testing days for the pictures: eight athletes of a group tested
// weekly for six weeks, then today's session in which two of them are below
// their usual level; written as the session's report.
#pragma once

#include <QDate>
#include <QString>
#include <cmath>
#include <functional>
#include <string>

#include "core/SessionBoard.h"
#include "library/AthleteGroups.h"
#include "library/AthleteLibrary.h"
#include "library/SessionDay.h"
#include "library/TestingSessions.h"
#include "platform/Cp932.h"
#include "reports/PdfReport.h"
#include "reports/SessionReport.h"

namespace brumo::test {

// Three jumps of `subject` on `day` around `cm`.
inline ResultSet SquadSeries(uint32_t subject, const QDate& day, double cm, uint32_t trial) {
    ResultSet s;
    s.startTime = {static_cast<uint8_t>(day.year() % 100), static_cast<uint8_t>(day.month()),
                   static_cast<uint8_t>(day.day()), 9, static_cast<uint8_t>(subject * 4 % 60), 0};
    s.subjectNumber = subject;
    static const char* const kNames[] = {"山田 太郎", "跳躍 花子", "鈴木 一郎", "佐藤 美咲",
                                         "高橋 健",   "田中 陽菜", "伊藤 翔",   "渡辺 さくら"};
    s.subjectName = Cp932::Bytes(kNames[(subject - 1) % 8]);
    s.subjectWeightKg = 55.0f + static_cast<float>(subject);
    s.trialNumber = trial;
    uint32_t t = 1000000;
    for (int j = 0; j < 3; ++j) {
        const double h = (cm + std::sin(subject * 1.3 + j * 2.1 + day.day()) * 0.8) / 100.0;
        s.AppendInstant(t);
        s.AppendInstant(t + static_cast<uint32_t>(std::sqrt(8.0 * h / 9.80665) * 1e6));
        t += 3000000;
    }
    return s;
}

// Eight athletes numbered from `first` tested weekly for six weeks before
// 2026-12-17 (their usual heights from `base` + 2.5 cm up), in the group
// `group`.
inline bool StockSquad(AthleteLibrary& library, uint32_t first, const QString& group,
                       double base = 30.0) {
    QString error;
    const QDate today(2026, 12, 17);
    AthleteLibrary::Recorded outcome{};
    std::vector<uint32_t> all;
    for (uint32_t subject = first; subject < first + 8; ++subject) {
        const double usual = base + (subject - first + 1) * 2.5;
        for (int week = 6; week >= 1; --week) {
            if (!library.Record(SquadSeries(subject, today.addDays(-7 * week), usual, 7 - week),
                                SeriesTerms{3, 200}, QString(), outcome, error)) {
                return false;
            }
        }
        all.push_back(subject);
    }
    return AthleteGroups(library).Add(group, all, error);
}

// What the testing day's start dialog answers in tests: today's session of
// `group`, `jumps` a series.
inline std::function<bool(TestingSession&)> StartsDay(const QString& group, uint32_t jumps) {
    return [group, jumps](TestingSession& s) {
        s.day = QDate::currentDate().toString(Qt::ISODate);
        s.group = group;
        s.seriesSize = jumps;
        return true;
    };
}

// The session's report as a PDF at `pdf`; false when the library or the
// file would not take it.
inline bool WriteSquadReport(const QString& libraryPath, const std::string& pdf) {
    AthleteLibrary library;
    QString error;
    if (!library.Open(libraryPath, error) || !StockSquad(library, 1, QStringLiteral("U18"))) return false;
    const QDate today(2026, 12, 17);
    AthleteLibrary::Recorded outcome{};
    TestingSession session{QString(), today.toString(Qt::ISODate), QStringLiteral("U18"), {},
                           JumpType::kCmj, 3, QString::fromUtf8("週 1 回の計測"), {}};
    if (!TestingSessions(library).Start(session, error)) return false;
    for (uint32_t subject = 1; subject <= 8; ++subject) {
        const double usual = 30.0 + subject * 2.5;
        const double today_cm = subject == 3 || subject == 6 ? usual - 4.0 : usual + 0.5;
        if (!library.Record(SquadSeries(subject, today, today_cm, 7),
                            SeriesTerms{3, 200, session.id.toStdString()}, QString(), outcome, error)) {
            return false;
        }
    }
    std::vector<BoardEntry> entries;
    if (!SessionDay::Entries(library, session, entries, error)) return false;
    const SessionReport report(session, SessionBoard::Of(entries));
    std::string why;
    return PdfReport::Write(
        pdf, report.PageCount(), [&](QPainter& p, int page) { report.Paint(p, page); },
        QStringLiteral("U18"), why);
}

}  // namespace brumo::test
