// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete library's figures: `brumotimer-cli library import` of 10,000
// result files of 20 jumps into an empty library and again (wall time of
// the real program), the history of one athlete in a library of 1,000
// athletes and 100,000 series (median of 20 queries), and what a save adds
// (one series recorded and synced), and, with BRUMO_TEST_POSTGRES naming a
// server, what sending a club's waiting series costs. Run by hand:
//   build/bench/bench_library build/tools/brumotimer-cli
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/CBrumoResultIo.h"
#include "library/AthleteLibrary.h"
#include "library/LibrarySync.h"
#include "BenchSeries.h"

namespace {

double Seconds(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_library PATH-TO-brumotimer-cli\n");
        return 2;
    }
    // TMPDIR on a real disk: the syncs are what a save costs.
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") +
                       "/brumo-bench-library-XXXXXX";
    const std::string dir = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir + "/results");
    for (uint32_t n = 0; n < 10000; ++n) {
        int32_t error = 0;
        const std::string folder = dir + "/results/" + std::to_string(n / 500);
        std::filesystem::create_directories(folder);
        brumo::CBrumoResultIo::Save(folder + "/" + std::to_string(n) + ".csv", brumo::bench::Series(1 + n % 100, n),
                                    error);
    }
    const std::string import = std::string(argv[1]) + " library --library " + dir +
                               "/import.sqlite import " + dir + "/results > /dev/null 2>&1";
    std::printf("import of 10,000 files (20 jumps each) into an empty library: %.2f s\n",
                Seconds(import));
    std::printf("the same import again: %.2f s\n", Seconds(import));

    brumo::AthleteLibrary library;
    QString error;
    if (!library.Open(QString::fromStdString(dir + "/big.sqlite"), error)) return 1;
    library.Begin(error);
    for (uint32_t n = 0; n < 100000; ++n) {
        brumo::AthleteLibrary::Recorded outcome{};
        if (!library.Record(brumo::bench::Series(1 + n % 1000, n), brumo::SeriesTerms{20, 200}, QString(),
                            outcome, error)) {
            std::fprintf(stderr, "%s\n", error.toStdString().c_str());
            return 1;
        }
        if (n % 10000 == 9999) {
            library.Commit(error);
            library.Begin(error);
        }
    }
    library.Commit(error);
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        const auto rows = library.History(1 + static_cast<uint32_t>(i * 37) % 1000, error);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (rows.size() != 100) std::fprintf(stderr, "history rows %zu\n", rows.size());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("history of one athlete (100 series) among 1,000 athletes and 100,000 series: "
                "median %.2f ms, max %.2f ms\n",
                ms[ms.size() / 2], ms.back());
    // What a save adds: one series recorded (its own transaction, synced).
    std::vector<double> save;
    for (uint32_t i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        brumo::AthleteLibrary::Recorded outcome{};
        library.Record(brumo::bench::Series(5000 + i, 200000 + i), brumo::SeriesTerms{20, 200}, QString(), outcome,
                       error);
        save.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(save.begin(), save.end());
    std::printf("one series recorded as a save records it (100,000 series there): median %.2f ms, "
                "max %.2f ms\n",
                save[save.size() / 2], save.back());
    library.Close();
    if (const char* server = std::getenv("BRUMO_TEST_POSTGRES")) {
        // 100 series waiting in a local copy, sent to the server in one run.
        const QString local = QString::fromStdString(dir + "/local.sqlite");
        brumo::AthleteLibrary copy;
        copy.SetQueueing(true);
        copy.Open(local, error);
        for (uint32_t i = 0; i < 100; ++i) {
            brumo::AthleteLibrary::Recorded outcome{};
            copy.Record(brumo::bench::Series(9000 + i % 10, 300000 + i + static_cast<uint32_t>(getpid()) * 1000u),
                        brumo::SeriesTerms{20, 200}, QString(), outcome, error);
        }
        copy.Close();
        QElapsedTimer t;
        t.start();
        const brumo::LibrarySync::Outcome o =
            brumo::LibrarySync::Run(local, QString::fromLocal8Bit(server));
        std::printf("100 waiting series of 20 jumps sent to the server: %.1f ms (%d sent, %d left%s%s)\n",
                    static_cast<double>(t.nsecsElapsed()) / 1e6, o.sent, o.waiting,
                    o.error.isEmpty() ? "" : ": ", o.error.toStdString().c_str());
    }
    std::filesystem::remove_all(dir);
    return 0;
}
