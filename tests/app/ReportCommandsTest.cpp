// SPDX-License-Identifier: GPL-3.0-or-later
// The window's hand-outs of the series on the screen: the PDF report, the
// spreadsheets by the filter chosen, printing (to a PDF printer here) and a
// target that cannot be written. The files are read by poppler and Python.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "app/ReportCommands.h"
#include "files/CBrumoResultIo.h"
#include "session/ResultFolders.h"
#include "tests/support/EditableDocument.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace brumo {
namespace {

// Cut to the bytes really read, so a missing file gives an empty string and a short one no padding
// of zeros.
std::string Head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Loads a stored rebound series, computes its statistics and hands both to the commands, whose
// dialogs are replaced by functions. A test sets target, and chosenFilter where it matters, then
// calls a command and looks at the file, the proposals and the messages.
class Hand : public ::testing::Test {
protected:
    void SetUp() override {
        int32_t error = 0;
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a series
        // that did not load.
        ASSERT_TRUE(CBrumoResultIo::Load(BRUMO_TEST_DATA "/result_rebound.csv", doc.series, error));
        ASSERT_TRUE(SeriesStatistics::Compute(doc.Series(), doc.Power(), statistics, error));
        // Reads target and chosenFilter through this at the time of the call, so a test may change
        // them after SetUp. With chosenFilter empty the filter passed in is left as it was.
        commands.choose = [this](const QString&, const QString& proposed, const QString& filters,
                                 QString& filter) {
            proposals.push_back(proposed.toStdString());
            if (!chosenFilter.isEmpty()) {
                EXPECT_TRUE(filters.contains(chosenFilter)) << filters.toStdString();
                filter = chosenFilter;
            }
            return target;
        };
        commands.proposedBase = [this] { return dir.Join("20261217-No12-T1"); };
    }
    // The "-" makes pdftotext write to standard output, which is returned as the text.
    std::string Text(const std::string& pdf) {
        return test::RunProgram({"pdftotext", pdf, "-"}).out;
    }

    test::TempDir dir;
    test::EditableDocument doc;
    SeriesStatistics statistics;
    test::RecordingMessages host;
    // Built from doc, statistics and host, so it has to stay declared after them: members are
    // constructed in the order of declaration.
    ReportCommands commands{doc, statistics, host, nullptr};
    std::string target;
    QString chosenFilter;
    std::vector<std::string> proposals;
};

// Both objects get the same statistics, so it is the document without jumps that disables the
// commands.
TEST_F(Hand, NothingToHandOutWithoutAJump) {
    test::EditableDocument empty;
    ReportCommands none(empty, statistics, host, nullptr);
    EXPECT_FALSE(none.Enabled());
    EXPECT_TRUE(commands.Enabled());
}

TEST_F(Hand, TheReportIsAPdfOfTheSeriesOnTheScreen) {
    target = dir.Join("report");  // no extension: it gets its own
    EXPECT_EQ(commands.ExportReport(), dir.Join("report.pdf"));
    // Comparing the whole list also proves the dialog was asked just once, with the proposed base
    // plus .pdf, whatever name was then chosen.
    EXPECT_EQ(proposals, std::vector<std::string>{dir.Join("20261217-No12-T1.pdf")});
    EXPECT_EQ(Head(dir.Join("report.pdf"), 5), "%PDF-");
    const std::string text = Text(dir.Join("report.pdf"));
    // Found only if the PDF keeps its Japanese as text that can be extracted, not merely as drawn
    // shapes.
    EXPECT_NE(text.find("佐藤 花子"), std::string::npos);
    EXPECT_NE(text.find("RJ指数"), std::string::npos);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Hand, TheFilterChosenDecidesTheSpreadsheet) {
    // An .xlsx file is a ZIP archive and starts with PK; the CSV starts with the three-byte UTF-8
    // mark. "kept.name.csv" shows that an inner dot does no harm, "typed.XLSX" that an extension
    // counts in capitals and keeps its spelling.
    struct Case {
        const char* filter;
        const char* name;
        std::string written;
        const char* magic;
    } cases[] = {
        {"(*.xlsx)", "book", "book.xlsx", "PK"},
        {"(*.csv)", "table", "table.csv", "\xEF\xBB\xBF"},
        {"(*.csv)", "kept.name.csv", "kept.name.csv", "\xEF\xBB\xBF"},
        // A name's own extension wins over the filter left as it was.
        {"(*.xlsx)", "typed.csv", "typed.csv", "\xEF\xBB\xBF"},
        {"(*.csv)", "typed.XLSX", "typed.XLSX", "PK"},
    };
    for (const Case& c : cases) {
        target = dir.Join(c.name);
        chosenFilter = QString::fromLatin1(c.filter);
        // The dialog returns the whole filter text; the test names its end.
        commands.choose = [&, this](const QString&, const QString&, const QString& filters,
                                    QString& filter) {
            // Qt separates the filters with ";;", so each part is one whole entry, and the one
            // ending in "(*.csv)", say, is handed back.
            for (const QString& f : filters.split(QStringLiteral(";;"))) {
                if (f.endsWith(chosenFilter)) filter = f;
            }
            return target;
        };
        EXPECT_EQ(commands.Export(), dir.Join(c.written)) << c.name;
        // The length of the expected start sets how much is read: 2 bytes for a workbook, 3 for a
        // CSV.
        EXPECT_EQ(Head(dir.Join(c.written), std::strlen(c.magic)), c.magic) << c.name;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Hand, PrintingPaintsTheReportPages) {
    const std::string pdf = dir.Join("printed.pdf");
    // Checks that the page is already A4 when the dialog would open, then turns the printer to a
    // PDF file so that no real printer is needed. Returning true stands for the user's consent.
    commands.printDialog = [&](QPrinter& printer) {
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    EXPECT_TRUE(commands.Print());
    EXPECT_NE(Text(pdf).find("佐藤 花子"), std::string::npos);
    commands.printDialog = [](QPrinter&) { return false; };  // cancelled
    EXPECT_FALSE(commands.Print());
}

// The preview shows the report's pages (one for this series) and closes.
TEST_F(Hand, ThePrintPreviewShowsTheReportPages) {
    // Differs from any real page count, so a preview that was never reached cannot pass for one.
    int pages = -1;
    QImage shown;
    // Queued before PrintPreview() because that call blocks in the dialog's own event loop. The
    // timer fires inside that loop, looks at the dialog and closes it, which lets the call return.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        // Has the pages generated now, so that the count read next is that of the report.
        preview->updatePreview();
        pages = preview->pageCount();
        dialog->resize(700, 900);
        shown = dialog->grab().toImage();
        // With this variable set to a file name the picture is kept for looking at; the checks do
        // not depend on it.
        if (const char* keep = std::getenv("BRUMO_KEEP_PREVIEW"))
            shown.save(QString::fromUtf8(keep));
        dialog->close();
    });
    commands.PrintPreview();
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(shown.isNull());
}

// The folder "none" is never made, so neither file can be opened for writing. Each command must
// return an empty path and add one message naming the target.
TEST_F(Hand, ATargetThatCannotBeWrittenIsSaidAndLeavesNothing) {
    target = dir.Join("none/r.pdf");
    EXPECT_EQ(commands.ExportReport(), "");
    // An ASSERT, because the next line reads the first message and must not run on an empty list.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(target), std::string::npos) << host.messages[0];
    target = dir.Join("none/r.xlsx");
    EXPECT_EQ(commands.Export(), "");
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].find(target), std::string::npos) << host.messages[1];
    // With -A hidden entries are listed too, so a leftover temporary file or a folder made on the
    // way would show up.
    EXPECT_EQ(test::RunProgram({"ls", "-A", dir.Path()}).out, "");
}

// A hand-out's dialog opens where the athlete's results are, or where the
// station keeps results when the athlete has no folder yet.
TEST(HandOutFolder, TheAthletesFolderWhereItIsElseTheResultFolder) {
    test::TempDir dir;
    // Only No7 gets a folder; No8 has none, so its file is expected directly in the result folder.
    dir.MakeDirs("results/No7-山田");
    const std::string results = dir.Join("results");
    const struct {
        const char* stem;
        std::string expected;
    } cases[] = {{"No7-山田", results + "/No7-山田/x.pdf"}, {"No8-佐藤", results + "/x.pdf"}};
    ResultFolders folders;
    folders.Set(results, results);
    for (const auto& c : cases) {
        EXPECT_EQ(folders.InAthletesFolder(c.stem, "x.pdf"), c.expected) << c.stem;
    }
}

}  // namespace
}  // namespace brumo
