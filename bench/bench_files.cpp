// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading back result files of 1,000 to 100,000 jumps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/CBrumoResultIo.h"
#include "files/SeriesJournal.h"

namespace {

// Times the saving and loading of result files and the parsing of a journal held in memory, on
// synthetic series built before the timed loops. The two file benchmarks share one temporary
// folder, made on first use and deleted by main after the run. A given size yields the same series
// on each call, so figures from separate runs can be compared.
brumo::ResultSet Series(int64_t jumps) {
    brumo::ResultSet s;
    s.startTime = {26, 12, 16, 9, 30, 0};
    s.subjectNumber = 1;
    s.subjectName = "山田 太郎";
    s.subjectWeightKg = 60.0f;
    s.trialNumber = 1;
    uint32_t t = 1000000;
    for (int64_t k = 0; k < jumps; ++k) {
        s.AppendInstant(t);
        // The gap within a pair runs from 400000 to 599000 in steps of 1000, then repeats: k = 0
        // gives 1000000 and 1400000, k = 1 gives 4000000 and 4401000. t is an unsigned 32-bit
        // value, so it wraps past zero after 1,432 jumps.
        s.AppendInstant(t + 400000 + static_cast<uint32_t>(k % 200) * 1000);
        t += 3000000;
    }
    return s;
}

std::string Folder() {
    static std::string folder = [] {
        char tmpl[] = "/tmp/brumo-bench-files-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    return folder;
}

void BM_WriteResultFile(benchmark::State& state) {
    brumo::ResultSet series = Series(state.range(0));
    const std::string path = Folder() + "/w.csv";
    for (auto _ : state) {
        int32_t error = 0;
        if (!brumo::CBrumoResultIo::Save(path, series, error)) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadResultFile(benchmark::State& state) {
    const std::string path = Folder() + "/r" + std::to_string(state.range(0)) + ".csv";
    int32_t error = 0;
    brumo::CBrumoResultIo::Save(path, Series(state.range(0)), error);
    for (auto _ : state) {
        // Made anew in each pass, so a load starts from an empty set; its destruction is timed
        // too.
        brumo::ResultSet loaded;
        if (!brumo::CBrumoResultIo::Load(path, loaded, error)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded.instants.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A station's start reads the journal: 100,000 records (50,000 jumps) and
// 200,000 must stay a matter of milliseconds (one pass, no copies per line).
void BM_ReadJournal(benchmark::State& state) {
    // Halved because a jump has two instants: 100000 gives 50000 jumps and so 100000 instant
    // records, after the one start record.
    brumo::ResultSet series = Series(state.range(0) / 2);
    std::string bytes = brumo::JournalFormat::Line(
        brumo::JournalFormat::Start(series, brumo::SeriesTerms{20, 200}));
    for (size_t i = 0; i < series.instants.size(); ++i) {
        bytes += brumo::JournalFormat::Line(brumo::JournalFormat::Instant(i, series.instants[i]));
    }
    for (auto _ : state) {
        brumo::JournalContents c = brumo::SeriesJournal::Parse(bytes);
        benchmark::DoNotOptimize(c.series.instants.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadJournal)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteResultFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadResultFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
