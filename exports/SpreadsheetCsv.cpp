// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/SpreadsheetCsv.h"

#include <QCoreApplication>
#include <QStringList>

#include "language/DateText.h"
#include "platform/NumberText.h"

namespace brumo {

// Turns a set of series into one CSV text with a row for each jump. Bytes takes the jump columns
// the series share, writes the header, then repeats a series' identity cells in front of its
// jumps' values; texts pass through Cell, measured numbers do not. That works because a decimal
// comma brings the semicolon with it: a number such as 31,416 is never split into two cells.
SpreadsheetCsv::Marks SpreadsheetCsv::Marks::For(const QLocale& locale) {
    Marks m;
    const QString point = locale.decimalPoint();
    if (point == QStringLiteral(",")) {
        m.decimal = u',';
        m.separator = u';';
    }
    return m;
}

QString SpreadsheetCsv::Cell(const QString& text, QChar separator) {
    QString cell = text;
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: with ";" as
    // separator, =A;B is written as "'=A;B".
    if (!cell.isEmpty() && QStringLiteral("=+-@\t\r").contains(cell.front())) cell.prepend(u'\'');
    if (cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\n') ||
        cell.contains(u'\r')) {
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // too.
        cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        cell = u'"' + cell + u'"';
    }
    return cell;
}

QByteArray SpreadsheetCsv::Bytes(const std::vector<ExportSeries>& all, PowerFormula formula,
                                 Marks marks) {
    const std::vector<JumpField> fields = SharedFields(all, formula);
    QStringList header = IdentityTitles();
    for (JumpField f : fields) header << JumpTitle(f);
    const QChar sep = marks.separator;
    QString text;
    // Texts are quoted and disarmed; numbers are written as they are.
    auto texts = [&](const QStringList& cells) {
        QStringList written;
        for (const QString& cell : cells) written << Cell(cell, sep);
        return written;
    };
    auto row = [&](const QStringList& cells) { text += cells.join(sep) + QStringLiteral("\r\n"); };
    row(texts(header));
    for (const ExportSeries& e : all) {
        const JumpTable table(e.series, formula);
        const QDateTime start = e.Start();
        QString weight = QString::fromStdString(
            NumberText::Fixed(e.series.subjectWeightKg, kWeightDecimals));
        if (marks.decimal != u'.') weight.replace(u'.', marks.decimal);
        // Built once per series, since its jumps share these cells; the weight joins after
        // texts(), as a bare number.
        const QStringList front =
            texts({DateText::Second(start), QString::number(e.series.subjectNumber), e.Name(),
                   QString::number(e.series.trialNumber)})
            << weight;
        // Jumps count from 1; a series without jumps adds no row.
        for (uint32_t k = 1; k <= table.Jumps(); ++k) {
            QStringList cells = front;
            for (JumpField f : fields) {
                double v = 0;
                if (!table.Value(k, f, v)) {
                    // The empty cell holds the place, or later values would slip one column to the
                    // left.
                    cells << QString();
                    continue;
                }
                QString number =
                    QString::fromStdString(NumberText::Fixed(v, JumpTable::Column(f).decimals));
                if (marks.decimal != u'.') number.replace(u'.', marks.decimal);
                cells << number;
            }
            row(cells);
        }
    }
    // The byte-order mark tells a spreadsheet the encoding.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace brumo
