// SPDX-License-Identifier: GPL-3.0-or-later
// A library with athletes who jumped over months, for the history window's
// tests and pictures: athlete 1 "山田 太郎" improving about 1 cm a month,
// athlete 2 "跳躍 花子" slowly; one series every 13 days from 2026-06-01, 8
// jumps each, with heights that vary a little (fixed, so every run is the
// same).
#pragma once

#include <QDate>
#include <QString>
#include <cmath>
#include <cstdint>

#include "library/AthleteLibrary.h"
#include "platform/Cp932.h"

namespace brumo::test {

inline ResultSet StockSeries(uint32_t subject, int k, double baseCm, double perSeriesCm) {
    ResultSet s;
    const QDate date = QDate(2026, 6, 1).addDays(k * 13 + (subject == 2 ? 3 : 0));
    s.startTime = {static_cast<uint8_t>(date.year() % 100), static_cast<uint8_t>(date.month()),
                   static_cast<uint8_t>(date.day()), 9, 30, 0};
    s.subjectNumber = subject;
    s.subjectName = Cp932::Bytes(subject == 1 ? "山田 太郎" : "跳躍 花子");
    s.subjectWeightKg = subject == 1 ? 61.5f : 52.0f;
    s.trialNumber = static_cast<uint32_t>(k + 1);
    uint32_t t = 1000000;
    for (int j = 0; j < 8; ++j) {
        const double wobble = std::sin(k * 1.7 + j * 2.3) * 1.5;
        const double h = (baseCm + perSeriesCm * k + wobble) / 100.0;
        const double flight = std::sqrt(8.0 * h / 9.80665);
        s.AppendInstant(t);
        s.AppendInstant(t + static_cast<uint32_t>(flight * 1e6));
        t += 3000000;
    }
    return s;
}

// Records `count` series of athletes 1 and 2; false when the library would
// not take them.
inline bool StockLibrary(AthleteLibrary& library, int count = 14) {
    for (int k = 0; k < count; ++k) {
        for (uint32_t subject : {1u, 2u}) {
            AthleteLibrary::Recorded outcome{};
            QString error;
            const ResultSet s = subject == 1 ? StockSeries(1, k, 30.0, 0.45) : StockSeries(2, k, 26.0, 0.15);
            if (!library.Record(s, SeriesTerms{8, 200}, QString(), outcome, error)) return false;
        }
    }
    return true;
}

// Athlete 3 "Zoë O'Brien": five series of one morning (2026-11-20), a
// day's trend with no slope.
inline bool StockOneDay(AthleteLibrary& library) {
    for (int k = 0; k < 5; ++k) {
        ResultSet s = StockSeries(1, k, 33.0 - (k % 2) * 1.5, 0.4);
        s.startTime = {26, 11, 20, static_cast<uint8_t>(9 + (k * 40) / 60), static_cast<uint8_t>((k * 40) % 60), 0};
        s.subjectNumber = 3;
        s.subjectName = Cp932::Bytes("Zoe O'Brien");
        s.personName = "Zoë O'Brien";
        s.subjectWeightKg = 58.0f;
        s.trialNumber = static_cast<uint32_t>(k + 1);
        AthleteLibrary::Recorded outcome{};
        QString error;
        if (!library.Record(s, SeriesTerms{8, 200}, QString(), outcome, error)) return false;
    }
    return true;
}

}  // namespace brumo::test
