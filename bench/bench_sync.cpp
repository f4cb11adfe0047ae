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
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSeries.h"
#include "library/AthleteLibrary.h"
#include "library/LibrarySync.h"
#include "library/ServerAddress.h"

namespace {

bool Admin(const QString& uri, const QString& sql) {
    brumo::ServerAddress address;
    QString error;
    if (!brumo::ServerAddress::Parse(uri, address, error)) return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        address.ApplyTo(db);
        ok = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: bench_sync postgresql://...\n", stderr);
        return 2;
    }
    const QString admin = QString::fromLocal8Bit(argv[1]);
    constexpr uint32_t kSeries = 10000;
    std::vector<double> rates;
    for (int run = 0; run < 3; ++run) {
        const QString name = QStringLiteral("brumo_bench_sync_%1").arg(run);
        Admin(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        if (!Admin(admin, QStringLiteral("CREATE DATABASE %1").arg(name))) return 1;
        brumo::ServerAddress address;
        QString error;
        brumo::ServerAddress::Parse(admin, address, error);
        const QString server = address.WithDatabase(name).Text();
        int folded = 0;
        QString database;
        if (!brumo::AthleteLibrary::SetUpServer(server, folded, database, error)) {
            std::fprintf(stderr, "%s\n", error.toStdString().c_str());
            return 1;
        }
        const std::string dir = std::filesystem::temp_directory_path() / ("brumo-bench-sync-" + std::to_string(run));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const QString local = QString::fromStdString(dir + "/local.sqlite");
        {
            brumo::AthleteLibrary copy;
            copy.SetQueueing(true);
            if (!copy.Open(local, error) || !copy.Begin(error)) return 1;
            for (uint32_t n = 0; n < kSeries; ++n) {
                brumo::AthleteLibrary::Recorded outcome{};
                copy.Record(brumo::bench::Series(1 + n % 1000, n), brumo::SeriesTerms{20, 200},
                            QString(), outcome, error);
            }
            if (!copy.Commit(error)) return 1;
        }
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
        Admin(admin, QStringLiteral("DROP DATABASE %1").arg(name));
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
