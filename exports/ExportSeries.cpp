// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/ExportSeries.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/StartTime.h"
#include "platform/PersonName.h"

namespace brumo {

// Gives exports the parts that do not depend on a single jump: who jumped and when, the titles of
// the identity columns, and one set of jump columns for several series with their titles.
QString ExportSeries::Name() const {
    return QString::fromStdString(PersonName::Shown(series.subjectName, series.personName));
}

// An impossible date or time, such as month 0, gives a null QDateTime, so callers can test
// isValid().
QDateTime ExportSeries::Start() const {
    const auto& t = series.startTime;
    const QDate date(t.Year(), t[1], t[2]);
    const QTime time(t[3], t[4], t[5]);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

// The union of the series' fields: one that a single series has still gets a column for all.
std::vector<JumpField> SharedFields(const std::vector<ExportSeries>& all, PowerFormula formula) {
    std::vector<JumpField> fields;
    for (const ExportSeries& e : all) {
        const JumpTable table(e.series, formula);
        for (JumpField f : table.Fields()) {
            if (std::find(fields.begin(), fields.end(), f) == fields.end()) fields.push_back(f);
        }
    }
    // Sorting by enum value makes the column order independent of the order of the series.
    std::sort(fields.begin(), fields.end());
    return fields;
}

QStringList IdentityTitles() {
    auto translated = [](const char* text) { return QCoreApplication::translate("Export", text); };
    return {translated(QT_TRANSLATE_NOOP("Export", "計測開始")),
            translated(QT_TRANSLATE_NOOP("Export", "被験者番号")),
            translated(QT_TRANSLATE_NOOP("Export", "被験者名")),
            translated(QT_TRANSLATE_NOOP("Export", "試技番号")),
            translated(QT_TRANSLATE_NOOP("Export", "体重 (kg)"))};
}

QString JumpTitle(JumpField field) {
    const JumpColumn c = JumpTable::Column(field);
    QString title = QCoreApplication::translate("JumpTable", c.title);
    // An empty unit adds no brackets.
    if (*c.unit) title += QStringLiteral(" (%1)").arg(QLatin1String(c.unit));
    return title;
}

}  // namespace brumo
