// SPDX-License-Identifier: GPL-3.0-or-later
// The history window's figures on a library of 1,000 athletes and 100,000
// series of 20 jumps: opening the window (lists, the first athlete's series
// and trend, shown and painted), choosing another athlete, and scrolling an
// athlete's series list a page at a time, and the athletes' search as a
// coach types it (each keystroke filtered and painted). Medians of repeated runs, Qt's
// offscreen platform. Run by hand (TMPDIR on a real disk):
//   build/bench/bench_history [FOLDER]
// With FOLDER, the library is made there once and kept for the next run.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSeries.h"
#include "app/HistoryWindow.h"
#include "library/StationLibrary.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") +
                       "/brumo-bench-history-XXXXXX";
    const bool keep = argc > 1;
    const std::string dir = (keep ? std::string(argv[1]) : std::string(mkdtemp(tmpl.data()))) + "/";
    std::filesystem::create_directories(dir);
    const QString path = QString::fromStdString(dir + "library.sqlite");
    if (!std::filesystem::exists(dir + "library.sqlite")) {
        brumo::AthleteLibrary library;
        QString error;
        if (!library.Open(path, error) || !library.Begin(error)) return 1;
        for (uint32_t n = 0; n < 100000; ++n) {
            brumo::AthleteLibrary::Recorded outcome{};
            library.Record(brumo::bench::Series(1 + n % 1000, n), brumo::SeriesTerms{20, 200}, QString(),
                           outcome, error);
            if (n % 10000 == 9999 && (!library.Commit(error) || !library.Begin(error))) return 1;
        }
        if (!library.Commit(error)) return 1;
    }
    brumo::StationLibrary station;
    QString error;
    if (!station.Open(path, QString::fromStdString(dir), error)) return 1;
    std::vector<double> open, choose, scroll, typing;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        brumo::HistoryWindow window(station, nullptr);
        window.resize(1024, 700);
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
        open.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        t.restart();
        window.SelectAthlete(500 + static_cast<uint32_t>(run));
        window.repaint();
        QCoreApplication::processEvents();
        choose.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        auto* list = window.findChild<QTableView*>(QString::fromLatin1(brumo::HistoryWindow::kSeriesName));
        QScrollBar* bar = list->verticalScrollBar();
        double worst = 0;
        for (int v = 0; v <= bar->maximum(); v += std::max(1, bar->pageStep())) {
            t.restart();
            bar->setValue(v);
            list->repaint();
            worst = std::max(worst, static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        scroll.push_back(worst);
        auto* search = window.findChild<QLineEdit*>(QString::fromLatin1(brumo::HistoryWindow::kSearchName));
        auto* athletes = window.findChild<QTableView*>(QString::fromLatin1(brumo::HistoryWindow::kAthletesName));
        for (const char* typed : {"y", "ya", "yam", "やまだ", "5", "50", "500", "", "zoe o'b"}) {
            t.restart();
            search->setText(QString::fromUtf8(typed));
            athletes->repaint();
            typing.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("history window opened and painted (1,000 athletes, 100,000 series): median %.1f ms, "
                "max %.1f ms\n",
                Median(open), *std::max_element(open.begin(), open.end()));
    std::printf("another athlete chosen (100 series, trend drawn): median %.1f ms\n", Median(choose));
    std::printf("series list scrolled a page: worst step median %.1f ms\n", Median(scroll));
    std::printf("search as typed (1,000 athletes, a keystroke filtered and painted): median %.2f ms, "
                "max %.2f ms\n",
                Median(typing), *std::max_element(typing.begin(), typing.end()));
    if (!keep) std::filesystem::remove_all(dir);
    return 0;
}
