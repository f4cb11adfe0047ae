// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's picture at 1024 x 768 with a full series of 20 jumps and
// every row shown: one paint (compose, AND, the result image) and one
// rebuild (layout, background, replay), beside a naive baseline that draws
// everything from scratch on every paint; and one PlotJump, whose cost must
// not grow with the jumps already drawn.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "core/LoadedSeries.h"
#include "display/MainViewDisplay.h"

namespace {

class Quiet : public brumo::MessageHost {
public:
    void ShowMessage(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

struct Station {
    brumo::StationDocument doc;
    brumo::SeriesStatistics statistics;
    Quiet host;
    std::unique_ptr<brumo::MainViewDisplay> display;

    explicit Station(int jumps) {
        brumo::ResultSet series;
        series.subjectNumber = 1;
        series.subjectWeightKg = 60.0f;
        series.trialNumber = 1;
        uint32_t t = 1000000;
        for (int i = 0; i < jumps; ++i) {
            series.AppendInstant(t);
            series.AppendInstant(t + 400000 + static_cast<uint32_t>((i * 37) % 200) * 1000);
            t += 3000000;
        }
        int32_t error = 0;
        if (brumo::SeriesStatistics::Compute(series, doc.Power(), statistics, error)) {
            brumo::LoadedSeries::Take(doc, std::move(series), statistics);
        }
        display = std::make_unique<brumo::MainViewDisplay>(doc, host, statistics);
        display->Resize(QSize(1024, 768));
        display->SetInitialising(false);
    }
};

void BM_Paint(benchmark::State& state) {
    Station s(20);
    for (auto _ : state) {
        s.display->MarkChanged();  // a full composition, as after a new jump
        benchmark::DoNotOptimize(s.display->Paint().constBits());
    }
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond);

// Everything from scratch on every paint: layout, background, replay, compose.
void BM_PaintNaive(benchmark::State& state) {
    Station s(20);
    for (auto _ : state) {
        s.display->Resize(QSize(1024, 768));
        benchmark::DoNotOptimize(s.display->Paint().constBits());
    }
}
BENCHMARK(BM_PaintNaive)->Unit(benchmark::kMillisecond);

void BM_RebuildDisplay(benchmark::State& state) {
    Station s(20);
    for (auto _ : state) s.display->RebuildDisplay(false);
}
BENCHMARK(BM_RebuildDisplay)->Unit(benchmark::kMillisecond);

// One new jump with n already drawn: one segment per graph.
void BM_PlotJump(benchmark::State& state) {
    Station s(static_cast<int>(state.range(0)));
    const uint32_t last = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) s.display->PlotJump(last);
}
BENCHMARK(BM_PlotJump)->Arg(1)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
