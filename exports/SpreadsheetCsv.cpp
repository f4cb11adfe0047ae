// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/SpreadsheetCsv.h"

#include <QCoreApplication>
#include <QStringList>

#include "platform/NumberText.h"

namespace brumo {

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
    if (!cell.isEmpty() && QStringLiteral("=+-@\t\r").contains(cell.front())) cell.prepend(u'\'');
    if (cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\n') ||
        cell.contains(u'\r')) {
        cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        cell = u'"' + cell + u'"';
    }
    return cell;
}

QByteArray SpreadsheetCsv::Bytes(const std::vector<ExportSeries>& all, PowerFormula formula,
                                 Marks marks) {
    auto translated = [](const char* context, const char* text) {
        return QCoreApplication::translate(context, text);
    };
    const std::vector<JumpField> fields = SharedFields(all, formula);
    QStringList header = {translated("Export", QT_TRANSLATE_NOOP("Export", "計測開始")),
                          translated("Export", QT_TRANSLATE_NOOP("Export", "被験者番号")),
                          translated("Export", QT_TRANSLATE_NOOP("Export", "被験者名")),
                          translated("Export", QT_TRANSLATE_NOOP("Export", "試技番号"))};
    for (JumpField f : fields) {
        const JumpColumn c = JumpTable::Column(f);
        QString title = translated("JumpTable", c.title);
        if (*c.unit) title += QStringLiteral(" (%1)").arg(QLatin1String(c.unit));
        header << title;
    }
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
        const QStringList front = texts(
            {start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(),
             QString::number(e.series.subjectNumber), e.Name(),
             QString::number(e.series.trialNumber)});
        for (uint32_t k = 1; k <= table.Jumps(); ++k) {
            QStringList cells = front;
            for (JumpField f : fields) {
                double v = 0;
                if (!table.Value(k, f, v)) {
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
