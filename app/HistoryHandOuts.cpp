// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryHandOuts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>

#include "exports/SpreadsheetFile.h"
#include "platform/RegularFile.h"
#include "reports/AthleteReport.h"
#include "reports/PdfReport.h"
#include "session/ResultFileTexts.h"

namespace brumo {
namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate("ReportCommands", text);
}

}  // namespace

HistoryHandOuts::HistoryHandOuts(QWidget* parent) : parent_(parent) {
    choose = [this](const QString& caption, const QString& proposed, const QString& filters,
                    QString& filter) {
        return QFileDialog::getSaveFileName(parent_, caption, proposed, filters, &filter)
            .toStdString();
    };
}

QString HistoryHandOuts::Proposed(const AthleteRow& athlete, const char* extension) const {
    const std::string stem =
        ResultFileTexts::AthleteStem(athlete.subjectNumber, athlete.name.toStdString());
    const std::string name = stem + extension;
    if (!resultFolder) return QString::fromStdString(name);
    return QString::fromStdString(ReportCommands::InAthletesFolder(resultFolder(), stem, name));
}

std::string HistoryHandOuts::Report(const AthleteRow& athlete, const std::vector<HistoryRow>& rows,
                                    QDate from, QDate to) {
    error_.clear();
    QString filter = Translated("PDF (*.pdf)");
    const QString proposed = Proposed(athlete, ".pdf");
    std::string path = choose(Translated("レポートの書き出し"), proposed, filter, filter);
    if (path.empty()) return {};
    path = RegularFile::WithExtension(path, ".pdf");
    AthleteReport report(athlete, rows, from.isValid() ? from.toString(Qt::ISODate) : QString(),
                         to.isValid() ? to.toString(Qt::ISODate) : QString());
    std::string error;
    if (!PdfReport::Write(
            path, report.PageCount(), [&](QPainter& p, int page) { report.Paint(p, page); },
            QStringLiteral("No.%1").arg(athlete.subjectNumber), error)) {
        error_ = QString::fromStdString(error);
        return {};
    }
    return path;
}

std::string HistoryHandOuts::Export(const AthleteLibrary& library, const AthleteRow& athlete,
                                    const std::vector<HistoryRow>& rows) {
    error_.clear();
    unread_.clear();
    const QString csv = Translated("CSV (UTF-8) (*.csv)");
    const QString xlsx = Translated("Excel ブック (*.xlsx)");
    QString filter = xlsx;
    const QString proposed = Proposed(athlete, ".xlsx");
    std::string path = choose(Translated("表計算ファイルへの書き出し"), proposed,
                              xlsx + QStringLiteral(";;") + csv, filter);
    if (path.empty()) return {};
    const SpreadsheetFile::Format format = ReportCommands::ChosenFormat(path, filter, csv);
    std::vector<ExportSeries> all;
    for (const HistoryRow& r : rows) {
        // The series as the library keeps it, as the comparison reads it:
        // one whose file was moved or never written is handed out too.
        ExportSeries e;
        SeriesTerms terms;
        QString file, error;
        if (!library.Read(r.key, e.series, terms, file, error)) {
            unread_ << (r.filePath.isEmpty() ? r.startedAt : r.filePath);
            continue;
        }
        e.source = file.isEmpty() ? r.startedAt : file.section(u'/', -1);
        all.push_back(std::move(e));
    }
    // Oldest first, as the series were measured.
    std::sort(all.begin(), all.end(),
              [](const ExportSeries& a, const ExportSeries& b) { return a.Start() < b.Start(); });
    if (all.empty()) {
        error_ = Translated(
            QT_TRANSLATE_NOOP("ReportCommands", "書き出せる計測結果ファイルがありません。"));
        return {};
    }
    std::string error;
    if (!SpreadsheetFile::Write(path, format, all,
                                powerFormula ? powerFormula() : PowerFormula::kNone, QLocale(),
                                error)) {
        error_ = QString::fromStdString(error);
        return {};
    }
    return path;
}

}  // namespace brumo
