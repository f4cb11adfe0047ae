// SPDX-License-Identifier: GPL-3.0-or-later
// A testing day's sessions: a date, the group tested (or a typed list of
// numbers), the jump type, the series' size and the coach's notes; every
// series measured in one belongs to it. Kept in the library they are
// started in (a station's file or a club's server).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/JumpType.h"
#include "library/AthleteLibrary.h"

namespace brumo {

struct TestingSession {
    QString id;                     // given by Start
    QString day;                    // "YYYY-MM-DD"
    QString group;                  // empty for a typed list
    std::vector<uint32_t> numbers;  // the typed list (without a group)
    JumpType type = JumpType::kCmj;
    uint32_t seriesSize = 0;  // jumps per series
    QString notes;
    std::vector<uint32_t> absent;  // marked absent (they stay on the roster)

    // Who is tested, as a list shows it: the group, else the numbers "3,5,12".
    QString Listed() const;
};

// A series measured in a session.
struct SessionSeries {
    uint32_t subject = 0;
    QString key;
    QString startedAt;  // "YYYY-MM-DD HH:MM:SS"
    uint32_t trial = 0;
};

class TestingSessions {
public:
    // What a session may hold: a roster a station can show and a report can
    // print, notes a dialog can lay out, a series' size the station measures.
    static constexpr size_t kMaxAthletes = 500;
    static constexpr qsizetype kMaxNotes = 2000;
    static constexpr qsizetype kMaxId = 64;
    static constexpr qsizetype kMaxGroup = 200;

    explicit TestingSessions(AthleteLibrary& library) : library_(library) {}

    // Whether `session` keeps within those bounds (an id and a group name of
    // one line, a real day); the operator's reason otherwise.
    static bool Holdable(const TestingSession& session, QString& why);

    // Keeps `session` (its id is given here): a group must be there, a
    // typed list must name athletes the library knows; one of the two.
    bool Start(TestingSession& session, QString& error);
    // Every session, newest day first. A row that is not Holdable (a
    // damaged or hostile library) is left out, a line for it in `refused`.
    std::vector<TestingSession> List(QString& error, QStringList* refused = nullptr) const;
    // Marks athlete `subject` of session `id` absent or back.
    bool SetAbsent(const QString& id, uint32_t subject, bool absent, QString& error);
    // The series measured in session `id` (recorded with it in their
    // terms), in the order they were measured.
    std::vector<SessionSeries> Series(const QString& id, QString& error) const;

    // Those series read back, each with where it came from (its file's
    // name, else its start), for the session's spreadsheets.
    struct ReadSeries {
        ResultSet series;
        QString source;
    };
    std::vector<ReadSeries> Read(const QString& id, QString& error) const;

private:
    AthleteLibrary& library_;
};

}  // namespace brumo
