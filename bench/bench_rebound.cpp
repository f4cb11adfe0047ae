// SPDX-License-Identifier: GPL-3.0-or-later
// Rebound jumps' re-arming: the time from the emulator writing a landing to
// its reading the station's STAR (the line both ways, the station's read,
// its parse, PREP, the 1 ms pause and STAR), over 150 rebound jumps, with the
// series journal working and with its sync failing (each record then writes
// and syncs a whole new copy), and over a 60-second timed test. Median and
// p99. Headless: the controller and
// the emulator on a pseudo-terminal (flights 300 ms, contacts 150 ms). Run by hand (TMPDIR on a
// real disk):
//   build/bench/bench_rebound
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

#include "files/SeriesJournal.h"
#include "measuring/MeasurementController.h"
#include "tests/support/EditableDocument.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/QueuedReplySink.h"

namespace {

using namespace std::chrono_literals;

class QuietHost : public brumo::ControllerHost {
public:
    void ShowMessage(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return true; }
    void SetStatusText(const std::string&) override {}
    void Repaint() override {}
    bool RunConditionsDialog(brumo::MeasurementSettings&) override { return true; }
    void ClearDisplay(bool) override {}
    void RebuildDisplay(bool) override {}
    void PlotJump(uint32_t) override {}
    void DeviceLeft(int, const std::string&) override {}
};

int FailingSync(int) {
    errno = EIO;
    return -1;
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty()
               ? 0
               : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// One series of `jumps` rebound jumps (or a timed test of `seconds`); the
// re-arming times.
std::vector<double> Run(brumo::JournalSyncer::SyncCall sync, uint32_t jumps, uint32_t seconds = 0) {
    brumo::test::LinkFixture fx;
    brumo::EmulatorOptions o;
    o.waitMinMs = o.waitMaxMs = 30;
    o.flightMinMs = o.flightMaxMs = 300;  // above the unweighting cancel time
    o.contactMinMs = o.contactMaxMs = 150;
    brumo::DeviceEmulator& device = fx.AddDevice(5, o);
    brumo::test::EditableDocument doc;
    doc.settings.portNumber = 5;
    doc.settings.baudRate = 256000;
    doc.settings.jumpsPerSet = jumps;
    doc.jumpType = brumo::JumpType::kRj;
    if (seconds != 0) {
        doc.jumpType = brumo::JumpType::kRjTime;
        doc.testSeconds = seconds;
    }
    QuietHost host;
    brumo::QueuedReplySink sink;
    brumo::MeasurementController controller(doc, host, sink);
    controller.SetPortCatalog(&fx.Catalog());
    brumo::SeriesJournal journal(sync);
    int error = 0;
    journal.Open(fx.Dir().Path() + "/", error);
    controller.SetRecorder(&journal);
    controller.OnConditions();
    controller.OnNext();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    auto done = [&] {
        return seconds != 0 ? controller.TimeUp() : doc.Series().GetJumpCount() >= jumps;
    };
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        brumo::PostedMessage m;
        if (sink.WaitNext(m, 20ms)) controller.OnMessage(m);
    }
    return device.ReArmMs();
}

}  // namespace

int main() {
    for (const auto& [name, sync] :
         {std::pair<const char*, brumo::JournalSyncer::SyncCall>{"journal working", &::fdatasync},
          {"journal sync failing", &FailingSync}}) {
        const std::vector<double> ms = Run(sync, 150);
        std::printf(
            "landing written to STAR read, %s (%zu re-armings): median %.2f ms, p99 %.2f ms, "
            "max %.2f ms\n",
            name, ms.size(), Quantile(ms, 0.5), Quantile(ms, 0.99),
            ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
    }
    // A 60-second timed test: the same re-arming, its time judged at each landing.
    const std::vector<double> timed = Run(&::fdatasync, 10, 60);
    std::printf(
        "landing written to STAR read, a 60 s timed test (%zu re-armings): median %.2f ms, p99 "
        "%.2f ms, "
        "max %.2f ms\n",
        timed.size(), Quantile(timed, 0.5), Quantile(timed, 0.99),
        timed.empty() ? 0.0 : *std::max_element(timed.begin(), timed.end()));
    return 0;
}
