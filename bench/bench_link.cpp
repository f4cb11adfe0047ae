// SPDX-License-Identifier: GPL-3.0-or-later
// Reply latency and idle cost of the device link, beside a baseline that
// polls the port with a 1 ms read time-out back to back.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "device/CPulsewrightLib.h"
#include "tests/support/QueuedReplySink.h"
#include "device/QvEventThread.h"
#include "platform/PortCatalog.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A pseudo-terminal standing in for the serial device: the benchmark writes replies to the master,
// and the library opens the other end through a link named COM1 in a private folder. The
// destructor closes the master and deletes that folder, so the object must outlive the libraries
// using the port.
struct Pty {
    int master = -1;
    std::string folder;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        char tmpl[] = "/tmp/brumo-bench-XXXXXX";
        folder = mkdtemp(tmpl);
        std::filesystem::create_directories(folder + "/ports");
        std::filesystem::create_symlink(ptsname(master), folder + "/ports/COM1");
    }
    ~Pty() {
        close(master);
        std::filesystem::remove_all(folder);
    }
    brumo::PortCatalog Catalog() const {
        return brumo::PortCatalog(folder + "/ports", folder + "/none", folder + "/none");
    }
};

double CpuSeconds() {
    // This clock sums the CPU time of all the process's threads, so a reader thread's work counts
    // even while the caller sleeps.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Reads the way the original platform does: every read ends after its 1 ms
// total time-out, whether bytes came or not, and the next starts at once.
class BaselineReader {
public:
    BaselineReader(brumo::CPulsewrightLib& lib, brumo::ReplySink& sink) : lib_(lib), sink_(sink) {}
    void Start() {
        run_ = true;
        thread_ = std::thread([this] { Loop(); });
    }
    // Must follow Start and come before destruction: join needs a running or finished thread, and
    // destroying a joinable std::thread ends the program.
    void Stop() {
        run_ = false;
        thread_.join();
    }

private:
    void Loop() {
        lib_.readTimeoutMs = 0;  // poll() returns at once: the 1 ms is slept
        std::string assembly;
        while (run_) {
            std::this_thread::sleep_for(1ms);
            uint8_t area[128];
            uint32_t count = 0;
            if (lib_.Read(area, count) != 0) return;
            for (uint32_t i = 0; i < count; ++i) {
                assembly.push_back(static_cast<char>(area[i]));
                // Bytes gather across reads until CR LF, so a reply split between two reads is
                // still posted whole. The length test keeps a bare CR LF from being posted by
                // itself.
                if (assembly.size() >= 3 && assembly.compare(assembly.size() - 2, 2, "\r\n") == 0) {
                    sink_.PostReplyMessage({brumo::kReplyMessage, 0, assembly});
                    assembly.clear();
                }
            }
        }
    }
    brumo::CPulsewrightLib& lib_;
    brumo::ReplySink& sink_;
    std::atomic<bool> run_{false};
    std::thread thread_;
};

struct Latency {
    double median = 0, p99 = 0;
};

// Sends one reply at a time and times it from just before the write until the sink yields the
// message; handBack and the pause fall outside the sample. A short write or a 2 s wait without a
// message ends the run early, and the figures then cover the samples so far, or are zero if there
// are none.
Latency Measure(Pty& pty, brumo::QueuedReplySink& sink, int replies,
                const std::function<void(const brumo::LinkMessage&)>& handBack) {
    std::vector<double> samples;
    // The fixed seed gives both readers the same sequence of pauses.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> gapUs(1000, 3000);
    for (int i = 0; i < replies; ++i) {
        char line[40];
        int n = std::snprintf(line, sizeof line, "PUTD,  2,%3d,%d\r\n", i % 256, i);
        auto t0 = Clock::now();
        if (write(pty.master, line, n) != n) break;
        brumo::PostedMessage m;
        if (!sink.WaitNext(m, 2s)) break;
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        handBack(m);
        // Replies come apart at random moments, as a jump's edges do.
        std::this_thread::sleep_for(std::chrono::microseconds(gapUs(rng)));
    }
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return {};
    // With 1000 sorted samples these are indexes 500 and 990.
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

double IdleCpuPercent(std::chrono::seconds span) {
    double c0 = CpuSeconds();
    auto t0 = Clock::now();
    std::this_thread::sleep_for(span);
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return 100.0 * (CpuSeconds() - c0) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    const int replies = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::chrono::seconds idle(argc > 2 ? std::atoi(argv[2]) : 10);
    Pty pty;
    brumo::PortCatalog catalog = pty.Catalog();

    brumo::CPulsewrightLib lib;
    lib.SetPortCatalog(&catalog);
    if (lib.SetDcbExchange(1, 256000, 0, 8, 0) != 0) return 1;
    brumo::QueuedReplySink sink;
    brumo::QvEventThread listener;
    listener.StartQvEventThread(&sink, &lib);
    Latency ours = Measure(pty, sink, replies, [&](const brumo::LinkMessage& m) {
        listener.TakeBatch(m);  // taken and ended at once: handed back
    });
    double oursIdle = IdleCpuPercent(idle);
    // The listener stops and its port closes before the baseline opens the same one; otherwise two
    // readers would compete for the bytes and share the CPU figure.
    listener.StopQvEventThread();
    lib.Close();

    brumo::CPulsewrightLib base;
    base.SetPortCatalog(&catalog);
    if (base.SetDcbExchange(1, 256000, 0, 8, 0) != 0) return 1;
    brumo::QueuedReplySink baseSink;
    BaselineReader reader(base, baseSink);
    reader.Start();
    Latency baseline = Measure(pty, baseSink, replies, [](const brumo::LinkMessage&) {});
    double baseIdle = IdleCpuPercent(idle);
    reader.Stop();

    std::printf("reply latency over %d replies (ms): listener median %.3f p99 %.3f | "
                "1 ms polling median %.3f p99 %.3f\n",
                replies, ours.median, ours.p99, baseline.median, baseline.p99);
    // The ratio is printed as 0 when the listener's figure is zero, which avoids a division by
    // zero.
    std::printf("idle CPU over %lld s (%% of one core): listener %.4f | 1 ms polling %.4f | "
                "ratio %.0fx\n",
                static_cast<long long>(idle.count()), oursIdle, baseIdle,
                oursIdle > 0 ? baseIdle / oursIdle : 0.0);
    return 0;
}
