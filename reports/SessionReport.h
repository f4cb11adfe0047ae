// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a testing session, as a coach hands it on after the day:
// the session (day, group or numbers, jump type, notes), the table of its
// athletes in the roster's order (jumps, best, mean, rank, change against
// the athlete's baseline, the flag said in words and marked in colour) and
// a bar chart of the day's bests. A4 portrait; a long roster continues on
// further pages. Texts follow the interface language (context "Report").
#pragma once

#include <QPainter>
#include <QString>
#include <vector>

#include "core/SessionBoard.h"
#include "library/TestingSessions.h"

namespace brumo {

class SessionReport {
public:
    SessionReport(TestingSession session, std::vector<BoardRow> rows);

    int PageCount() const;
    void Paint(QPainter& p, int index) const;

private:
    void PaintTable(QPainter& p, double top, size_t first, size_t last) const;
    void PaintBars(QPainter& p, double top, double height) const;
    size_t RowsOn(bool firstPage) const;

    TestingSession session_;
    std::vector<BoardRow> rows_;
    bool rebound_ = false;
};

}  // namespace brumo
