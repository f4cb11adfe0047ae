// SPDX-License-Identifier: GPL-3.0-or-later
// Ten stations saving at once into one club's server: each its own process
// and local copy, each saving 20 series of 20 jumps as fast as it can; a
// save's added time is what the library adds to writing the file (the
// series recorded in the local copy and sent within the start's wait, 1 s).
// The server holds a season first (1,000 athletes, 100,000 series unless
// the second argument says how many). Median and maximum of the 200 saves.
//   dir=$(mktemp -d); uri=$(scripts/pg-throwaway.sh start "$dir")
//   build/bench/bench_stations "$uri"; scripts/pg-throwaway.sh stop "$dir"
// The URI's user must be allowed to create databases.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "library/AthleteLibrary.h"
#include "library/LibrarySync.h"
#include "library/ServerWatch.h"
#include "library/StationLibrary.h"

namespace {

constexpr int kSaves = 20;

// One station: waits for the start line on stdin, then saves; prints each
// save's milliseconds.
int Station(const QString& server, int station, const std::string& folder) {
    brumo::StationLibrary library;
    QString error;
    if (!library.Open(server, QString::fromStdString(folder + "/"), error)) {
        std::fprintf(stderr, "station %d: %s\n", station, error.toStdString().c_str());
        return 1;
    }
    char go[8];
    if (std::fgets(go, sizeof go, stdin) == nullptr) return 1;
    for (int n = 0; n < kSaves; ++n) {
        const uint32_t serial = 1000000u + static_cast<uint32_t>(station * kSaves + n);
        QElapsedTimer t;
        t.start();
        brumo::AthleteLibrary::Recorded outcome{};
        if (!library.Local().Record(brumo::bench::Series(1 + serial % 1000, serial),
                                    brumo::SeriesTerms{20, 200}, QStringLiteral("/results/a.csv"),
                                    outcome, error)) {
            std::fprintf(stderr, "station %d: %s\n", station, error.toStdString().c_str());
            return 1;
        }
        brumo::ServerWatch wait(std::chrono::milliseconds(1000));
        const brumo::LibrarySync::Outcome o = library.Sync(false, &wait);
        std::printf("%.3f %d\n", static_cast<double>(t.nsecsElapsed()) / 1e6, o.waiting);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--station") {
        return Station(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    if (argc < 2 || argc > 4) {
        std::fputs("Usage: bench_stations postgresql://... [SERIES [STATIONS]]\n", stderr);
        return 2;
    }
    const int kStations = argc == 4 ? std::atoi(argv[3]) : 10;
    const QString admin = QString::fromLocal8Bit(argv[1]);
    const uint32_t season = argc >= 3 ? static_cast<uint32_t>(std::atol(argv[2])) : 100000u;
    const QString name = QStringLiteral("brumo_bench_stations");
    const QString server = brumo::bench::FreshServer(admin, name);
    if (server.isEmpty()) return 1;
    const std::string dir = std::filesystem::temp_directory_path() / "brumo-bench-stations";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The season already on the server.
    {
        const QString local = QString::fromStdString(dir + "/season.sqlite");
        if (!brumo::bench::QueueStock(local, season)) return 1;
        const brumo::LibrarySync::Outcome o = brumo::LibrarySync::Run(local, server);
        if (o.waiting != 0) {
            std::fprintf(stderr, "season: %s\n", o.error.toStdString().c_str());
            return 1;
        }
        brumo::bench::Admin(server, QStringLiteral("ANALYZE"));
    }
    // The stations, each its own process, started together.
    std::vector<pid_t> pids;
    std::vector<FILE*> starts, results;
    for (int st = 0; st < kStations; ++st) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return 1;
        const std::string folder = dir + "/station" + std::to_string(st);
        std::filesystem::create_directories(folder);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execl("/proc/self/exe", argv[0], "--station", server.toLocal8Bit().constData(),
                  std::to_string(st).c_str(), folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        pids.push_back(pid);
        starts.push_back(fdopen(in[1], "w"));
        results.push_back(fdopen(out[0], "r"));
    }
    sleep(1);  // each has opened its copy
    for (FILE* s : starts) std::fputs("go\n", s), std::fflush(s);
    std::vector<double> ms;
    int stillWaiting = 0;
    for (FILE* r : results) {
        double m = 0;
        int waiting = 0;
        while (std::fscanf(r, "%lf %d", &m, &waiting) == 2) {
            ms.push_back(m);
            stillWaiting = std::max(stillWaiting, waiting);
        }
        std::fclose(r);
    }
    int failed = 0;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (FILE* s : starts) std::fclose(s);
    std::filesystem::remove_all(dir);
    brumo::bench::Admin(admin, QStringLiteral("DROP DATABASE %1").arg(name));
    if (failed != 0 || ms.size() != static_cast<size_t>(kStations * kSaves)) {
        std::fprintf(stderr, "%d stations failed; %zu saves\n", failed, ms.size());
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%d stations saving %d series each at once, a server of %u series: a save's added "
                "time median %.1f ms, 90th %.1f ms, max %.1f ms; most left waiting after a save: %d\n",
                kStations, kSaves, season, ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(),
                stillWaiting);
    return 0;
}
