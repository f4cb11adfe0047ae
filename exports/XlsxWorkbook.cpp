// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "core/BoscoPower.h"
#include "core/JumpType.h"
#include "core/SeriesStatistics.h"
#include "language/DateText.h"
#include "language/JumpTypeText.h"
#include "platform/AtomicFile.h"
#include "platform/ErrorNumberText.h"
#include "platform/NumberText.h"

namespace brumo {
namespace {

// Builds an Excel workbook from a set of series under a temporary name and moves it to its real
// path once it is complete. Write first scans the whole set to decide which optional columns the
// summary needs, then goes through the series once, filling a summary row and a jump sheet for
// each. The helpers above it share one set of cell formats and the fixed order of the identity
// columns. Cells without a value are left out rather than written as zero.
QString Translated(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// A value as the station writes it (the same number as in its files and
// on its screen, not one a few millionths away).
double Rounded(double v, int places) {
    const std::string text = NumberText::Fixed(v, places);
    // Starts as the value itself: from_chars leaves it untouched when the text does not parse, so
    // the caller then gets the unrounded number back.
    double written = v;
    std::from_chars(text.data(), text.data() + text.size(), written);  // never the locale's marks
    return written;
}

// The number format of `decimals` places ("0.000").
std::string NumberFormat(int decimals) {
    return decimals <= 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals), '0');
}

// The formats belong to the workbook, which frees them when it is closed; they must not be used
// after that.
struct Formats {
    lxw_format* header;
    lxw_format* date;
    lxw_format* decimals[4];
    // Formats exist for 0 to 3 places only, so other counts are clamped: 5 shows three decimals,
    // -1 shows none.
    lxw_format* Number(int places) { return decimals[places < 0 ? 0 : (places > 3 ? 3 : places)]; }
};

// Titles fill row 0, so data starts at row 1. The first column is wider because it holds the date
// and time.
void WriteHeader(lxw_worksheet* sheet, const std::vector<QString>& titles, Formats& f) {
    for (size_t c = 0; c < titles.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), Utf8(titles[c]).c_str(),
                               f.header);
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             c == 0 ? 20 : 14, nullptr);
    }
    // Keeps the title row in view while the rows below it scroll.
    worksheet_freeze_panes(sheet, 1, 0);
}

// An invalid start leaves the cell empty. Seconds are written whole, without milliseconds.
void WriteDate(lxw_worksheet* sheet, lxw_row_t row, const QDateTime& start, Formats& f) {
    if (!start.isValid()) return;
    lxw_datetime when = {start.date().year(),   start.date().month(),
                         start.date().day(),    start.time().hour(),
                         start.time().minute(), static_cast<double>(start.time().second())};
    worksheet_write_datetime(sheet, row, 0, &when, f.date);
}

// The identity columns (IdentityTitles) of `s` in `row`.
void WriteIdentity(lxw_worksheet* sheet, lxw_row_t row, const ExportSeries& s, Formats& f) {
    WriteDate(sheet, row, s.Start(), f);
    worksheet_write_number(sheet, row, 1, s.series.subjectNumber, f.Number(0));
    worksheet_write_string(sheet, row, 2, Utf8(s.Name()).c_str(), nullptr);
    worksheet_write_number(sheet, row, 3, s.series.trialNumber, f.Number(0));
    worksheet_write_number(sheet, row, 4, Rounded(s.series.subjectWeightKg, kWeightDecimals),
                           f.Number(kWeightDecimals));
}

}  // namespace

std::string XlsxWorkbook::SheetName(size_t index, const ResultSet& series) {
    char name[32];
    std::snprintf(name, sizeof name, "%zu No.%u T%u", index + 1, series.subjectNumber,
                  series.trialNumber);
    return name;
}

bool XlsxWorkbook::Write(const std::string& path, const std::vector<ExportSeries>& all,
                         PowerFormula formula, std::string& error) {
    // Sets the error text and returns false, so a caller can leave with one statement. A nonzero
    // error number gives the reason; `what` is used only when it is 0.
    auto fail = [&](int errnum, const char* what) {
        const std::string reason =
            errnum != 0 ? ErrorNumberText::Reason(errnum) : std::string(what);
        error = ErrorNumberText::WriteFailure(path, reason);
        return false;
    };
    std::string temporary;
    int e = 0;
    // From here on, each early exit before the commit has to discard the temporary file itself.
    if (!AtomicFile::Reserve(path, temporary, e)) return fail(e, "");
    lxw_workbook* book = workbook_new(temporary.c_str());
    if (book == nullptr) {
        AtomicFile::Discard(temporary);
        return fail(errno, "libxlsxwriter");
    }
    Formats f{};
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, Utf8(DateText::SheetFormat()).c_str());
    for (int d = 0; d < 4; ++d) {
        f.decimals[d] = workbook_add_format(book);
        format_set_num_format(f.decimals[d], NumberFormat(d).c_str());
    }
    // The summary: one row per series.
    lxw_worksheet* summary = workbook_add_worksheet(
        book, Utf8(Translated("Export", QT_TRANSLATE_NOOP("Export", "一覧"))).c_str());
    // A set with other jump types says each series' type and its own value:
    // the RJ index of rebound jumps, a drop jump's RSI, a timed test's power.
    bool anyRebound = false, anyTyped = false, anyDrop = false, anyTimed = false;
    // The flags must be known before the titles are laid out, since one series is enough to give
    // the whole summary a column.
    for (const ExportSeries& s : all) {
        const JumpType type = JumpTypes::Of(s.series);
        anyRebound = anyRebound || s.series.rebound;
        // CMJ and RJ do not count here, so a set of only these gets no type column.
        anyTyped = anyTyped || (type != JumpType::kCmj && type != JumpType::kRj);
        anyDrop = anyDrop || type == JumpType::kDj;
        anyTimed = anyTimed || BoscoPower::Summary(s.series).timed;
    }
    // Whose series first, then its values, then the sheet with its jumps.
    std::vector<QString> titles;
    for (const QString& t : IdentityTitles()) titles.push_back(t);
    // The five identity columns take 0 to 4, so the values start at 5. This has to change together
    // with IdentityTitles and WriteIdentity.
    constexpr lxw_col_t kValues = 5;
    titles.push_back(Translated("Export", QT_TRANSLATE_NOOP("Export", "跳躍数")));
    titles.push_back(Translated("Export", QT_TRANSLATE_NOOP("Export", "平均跳躍高 (cm)")));
    titles.push_back(Translated("Export", QT_TRANSLATE_NOOP("Export", "最高跳躍高 (cm)")));
    // Adds a title only when wanted and returns its position. The 0 for an unwanted column is the
    // date's position, so each write below must stay behind a condition that implies the column's
    // flag.
    auto column = [&titles](bool wanted, const char* title) {
        if (!wanted) return lxw_col_t{0};
        titles.push_back(Translated("Export", title));
        return static_cast<lxw_col_t>(titles.size() - 1);
    };
    const lxw_col_t rjColumn = column(anyRebound, QT_TRANSLATE_NOOP("Export", "最高RJ指数 (m/s)"));
    const lxw_col_t typeColumn = column(anyTyped, QT_TRANSLATE_NOOP("Export", "種類"));
    const lxw_col_t rsiColumn = column(anyDrop, QT_TRANSLATE_NOOP("Export", "最高RSI (m/s)"));
    const lxw_col_t powerColumn = column(anyTimed, QT_TRANSLATE_NOOP("Export", "平均パワー (W/kg)"));
    // Taken before the title is added, so the size is the new column's index. With drop jumps but
    // no rebound or timed series, type is 8, RSI 9 and this one 10.
    const lxw_col_t sheetColumn = static_cast<lxw_col_t>(titles.size());
    titles.push_back(Translated("Export", QT_TRANSLATE_NOOP("Export", "シート")));
    WriteHeader(summary, titles, f);
    const std::vector<JumpField> fields = SharedFields(all, formula);
    for (size_t i = 0; i < all.size(); ++i) {
        const ExportSeries& s = all[i];
        const lxw_row_t row = static_cast<lxw_row_t>(i + 1);
        SeriesStatistics st;
        int32_t code = 0;
        SeriesStatistics::Compute(s.series, formula, st, code);
        WriteIdentity(summary, row, s, f);
        worksheet_write_number(summary, row, kValues, s.series.GetJumpCount(), f.Number(0));
        // Without jumps there is no mean or best height; the count shows 0 and these cells stay
        // empty. Heights are in metres, hence the factor 100.
        if (s.series.GetJumpCount() > 0) {
            worksheet_write_number(summary, row, kValues + 1, Rounded(st.height.mean * 100.0, 3),
                                   f.Number(3));
            worksheet_write_number(summary, row, kValues + 2,
                                   Rounded(st.height.maximum * 100.0, 3), f.Number(3));
        }
        if (s.series.rebound && st.rebound.jumps > 0) {
            worksheet_write_number(summary, row, rjColumn, Rounded(st.rebound.bestRj, 3), f.Number(3));
        }
        if (anyTyped) {
            worksheet_write_string(summary, row, typeColumn, Utf8(JumpTypeText::Described(s.series)).c_str(),
                                   nullptr);
        }
        if (anyDrop && st.drop) {
            worksheet_write_number(summary, row, rsiColumn, Rounded(st.rsi.maximum, 3), f.Number(3));
        }
        if (const std::optional<double> power = BoscoPower::Summary(s.series).wattsPerKg; anyTimed && power) {
            worksheet_write_number(summary, row, powerColumn, Rounded(*power, 2), f.Number(2));
        }
        // The same string goes into the summary and names the sheet, so a reader can find the
        // sheet from the row.
        const std::string sheetName = SheetName(i, s.series);
        worksheet_write_string(summary, row, sheetColumn, sheetName.c_str(), nullptr);
        // The series' own sheet.
        lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
        if (sheet == nullptr) {
            // Closing frees the workbook and may still write the temporary file, so the file is
            // discarded after it.
            workbook_close(book);
            AtomicFile::Discard(temporary);
            return fail(0, "libxlsxwriter");
        }
        std::vector<QString> columns;
        for (const QString& t : IdentityTitles()) columns.push_back(t);
        // The number of identity columns is the offset of the jump columns: field c goes to column
        // front + c.
        const size_t front = columns.size();
        for (JumpField field : fields) columns.push_back(JumpTitle(field));
        WriteHeader(sheet, columns, f);
        const JumpTable table(s.series, formula);
        // Jump numbers start at 1 and the header has row 0, so k is also the sheet row.
        for (uint32_t k = 1; k <= table.Jumps(); ++k) {
            WriteIdentity(sheet, static_cast<lxw_row_t>(k), s, f);
            for (size_t c = 0; c < fields.size(); ++c) {
                double v = 0;
                // A skipped cell keeps its column, because the position comes from c and not from
                // the cells written so far.
                if (!table.Value(k, fields[c], v)) continue;
                const int places = JumpTable::Column(fields[c]).decimals;
                worksheet_write_number(sheet, static_cast<lxw_row_t>(k),
                                       static_cast<lxw_col_t>(front + c), Rounded(v, places),
                                       f.Number(places));
            }
        }
    }
    // Cleared so that an error number left by an earlier call is not reported as the reason; if it
    // stays 0, the library's own text is used.
    errno = 0;
    // The library writes the file here, so a full disk can show up only now. The workbook is freed
    // even when this fails.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        // Saved first, because discarding the file can change errno.
        const int errnum = errno;
        AtomicFile::Discard(temporary);
        return fail(errnum, lxw_strerror(closed));
    }
    // Comes after the close, when the temporary file is complete.
    if (!AtomicFile::Commit(temporary, path, e)) return fail(e, "");
    return true;
}

}  // namespace brumo
