// SPDX-License-Identifier: GPL-3.0-or-later
// One series as the exports take it: the series as read from its result
// file, the file's name, and what is known of it in the interface's
// Unicode (the subject's name as written, the start as a date and time).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/JumpTable.h"
#include "core/PowerFormula.h"
#include "core/ResultSet.h"

namespace brumo {

struct ExportSeries {
    ResultSet series;
    QString source;  // the result file's name

    QString Name() const;
    // The series' start; invalid when the file holds no valid time.
    QDateTime Start() const;
};

// The jump columns a set of series shares: every column any of them has, in
// the jump table's order (a series without one leaves its cells empty).
std::vector<JumpField> SharedFields(const std::vector<ExportSeries>& all, PowerFormula formula);

// The columns that say whose series a row is, first in every sheet: start,
// subject number, name, trial and body weight.
QStringList IdentityTitles();
// A jump column's title with its unit ("跳躍高 (cm)"), translated.
QString JumpTitle(JumpField field);
// Body weight's decimals, as the result file and the reports write it.
constexpr int kWeightDecimals = 2;

}  // namespace brumo
