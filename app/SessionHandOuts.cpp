// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionHandOuts.h"

#include <QFileDialog>
#include <QLocale>

#include "exports/SpreadsheetFile.h"
#include "reports/PdfReport.h"
#include "reports/SessionReport.h"

namespace brumo {

QString SessionHandOuts::Choose(const QString& title, const QString& filter,
                                const QString& proposed) {
    if (chooseFile) return chooseFile(title, filter, proposed);
    return QFileDialog::getSaveFileName(parent_, title, proposed, filter);
}

QString SessionHandOuts::Report(const TestingSession& session, const std::vector<BoardRow>& board,
                                const QString& folder, std::string& error) {
    QString path = Choose(tr("セッションのレポート"), tr("PDF (*.pdf)"),
                          folder + QStringLiteral("/") + session.day + QStringLiteral(".pdf"));
    if (path.isEmpty()) return {};
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    const SessionReport report(session, board);
    if (!PdfReport::Write(
            path.toStdString(), report.PageCount(),
            [&](QPainter& p, int page) { report.Paint(p, page); },
            session.day + QStringLiteral(" ") + session.group, error)) {
        return {};
    }
    return path;
}

QString SessionHandOuts::Export(AthleteLibrary& library, const TestingSession& session,
                                PowerFormula formula, const QString& folder, std::string& error) {
    const QString path =
        Choose(tr("セッションを書き出す"), tr("Excel ブック (*.xlsx);;CSV (*.csv)"),
               folder + QStringLiteral("/") + session.day + QStringLiteral(".xlsx"));
    if (path.isEmpty()) return {};
    QString failure;
    std::vector<ExportSeries> all;
    for (TestingSessions::ReadSeries& r : TestingSessions(library).Read(session.id, failure)) {
        all.push_back(ExportSeries{std::move(r.series), r.source});
    }
    if (!failure.isEmpty()) {
        error = failure.toStdString();
        return {};
    }
    std::string out = path.toStdString();
    const SpreadsheetFile::Format as =
        SpreadsheetFile::ForName(out, SpreadsheetFile::Format::kXlsx);
    if (!SpreadsheetFile::Write(out, as, all, formula, QLocale::system(), error)) return {};
    return QString::fromStdString(out);
}

}  // namespace brumo
