// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a station's outbox to its club's server: 10,000 series of 20
// jumps by 1,000 athletes, queued in a local copy, sent by LibrarySync into
// an empty library on the server; series per second, median of 3 runs (a
// fresh database each). Needs a server (a throwaway one will do):
//   dir=$(mktemp -d); uri=$(scripts/pg-throwaway.sh start "$dir")
//   build/bench/bench_sync "$uri"; scripts/pg-throwaway.sh stop "$dir"
// The URI's user must be allowed to create databases.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "library/AthleteLibrary.h"
#include "library/LibrarySync.h"


int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("Usage: bench_sync postgresql://...\n", stderr);
        return 2;
    }
    const QString admin = QString::fromLocal8Bit(argv[1]);
    constexpr uint32_t kSeries = 10000;
    std::vector<double> rates;
    for (int run = 0; run < 3; ++run) {
        const QString name = QStringLiteral("brumo_bench_sync_%1").arg(run);
        const QString server = brumo::bench::FreshServer(admin, name);
        if (server.isEmpty()) return 1;
        const std::string dir = std::filesystem::temp_directory_path() / ("brumo-bench-sync-" + std::to_string(run));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const QString local = QString::fromStdString(dir + "/local.sqlite");
        if (!brumo::bench::QueueStock(local, kSeries)) return 1;
        QElapsedTimer t;
        t.start();
        const brumo::LibrarySync::Outcome o = brumo::LibrarySync::Run(local, server);
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        if (o.sent != static_cast<int>(kSeries) || o.waiting != 0) {
            std::fprintf(stderr, "sent %d, waiting %d: %s\n", o.sent, o.waiting, o.error.toStdString().c_str());
            return 1;
        }
        rates.push_back(kSeries / seconds);
        std::filesystem::remove_all(dir);
        brumo::bench::Admin(admin, QStringLiteral("DROP DATABASE %1").arg(name));
    }
    std::sort(rates.begin(), rates.end());
    // Statements to the server: per batch BEGIN, the keys it has, the new
    // athletes, the series, their instants, the athletes' latest values,
    // COMMIT; and one look-up per athlete met.
    const double batches = std::ceil(kSeries / static_cast<double>(brumo::LibrarySync::kBatch));
    const double trips = (batches * 7 + 1000) / kSeries;
    std::printf("sync of 10,000 series (1,000 athletes, 20 jumps each) into an empty server: "
                "median %.0f series/s (min %.0f, max %.0f); %.2f round trips a series\n",
                rates[1], rates.front(), rates.back(), trips);
    return 0;
}
