// brumotimer-cli: the station without a window. Uses the same document,
// controller, device link and files as the GUI.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CBrumoTimerQvDoc.h"
#include "app/ResultFileTexts.h"
#include "core/MeasurementController.h"
#include "device/DeviceDiscovery.h"
#include "files/CBrumoResultIo.h"
#include "platform/Cp932.h"
#include "platform/PortCatalog.h"
#include "tools/cli/PipeReplySink.h"
#include "tools/cli/TerminalHost.h"

namespace brumo {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr const char* kNoDevice =
    "装置が未接続です。装置を接続してからＯＫボタンを押してください";

const char kMainHelp[] =
    "usage: brumotimer-cli COMMAND [options]   (COMMAND --help for more)\n"
    "  ports     list the serial ports: COM<n>, device path, friendly name\n"
    "  find      search the timing device and print its port\n"
    "  measure   measure a series of jumps\n"
    "  show      print a result file with recomputed values and statistics\n";

const char kPortsHelp[] =
    "usage: brumotimer-cli ports\n"
    "Lists the present serial ports, one a line: COM<n>, device path and\n"
    "friendly name, tab-separated.\n";

const char kFindHelp[] =
    "usage: brumotimer-cli find\n"
    "Asks each likely port to identify itself and prints the device's COM<n>.\n";

const char kMeasureHelp[] =
    "usage: brumotimer-cli measure [--port N] [--jumps N] [--unweight MS] [--auto] [--out FILE]\n"
    "Opens and configures the timing device, then measures a series. Enter arms\n"
    "the next jump, \"r\" Enter redoes the last one, \"q\" Enter ends. Each stored\n"
    "jump is printed as a result-file data line; the statistics follow when the\n"
    "series is complete. Settings come from the settings file; options override\n"
    "them for this run only.\n"
    "  --port N       use COM<N> (1..255) instead of searching the device\n"
    "  --jumps N      jumps in the series (1..10000)\n"
    "  --unweight MS  unweighting cancel time in ms (1 or more)\n"
    "  --auto         arm at once and again after each landing\n"
    "  --out FILE     write the result file (\".csv\" added to a name without '.');\n"
    "                 written also when the run ends early or the link fails\n";

const char kShowHelp[] =
    "usage: brumotimer-cli show FILE\n"
    "Prints the subject, the data lines recomputed from the instants and the\n"
    "statistics of a result file.\n";

bool WantsHelp(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return true;
    }
    return false;
}

bool ParseNumber(const char* text, uint64_t min, uint64_t max, uint32_t& out) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

int Usage(const char* help) {
    std::fputs(help, stderr);
    return kUsage;
}

void PrintDataLine(const ResultSet& series, uint32_t k) {
    std::string line;
    int32_t error = 0;
    if (CBrumoResultIo::DataLine(series, k, line, error)) std::printf("%s\n", line.c_str());
}

void PrintStatistics(const ResultSet& series) {
    std::vector<std::string> lines;
    int32_t error = 0;
    if (!CBrumoResultIo::StatisticsLines(series, lines, error)) return;
    for (const std::string& l : lines) std::printf("%s\n", Cp932::Show(l).c_str());
}

int Ports(int argc, char** argv) {
    if (WantsHelp(argc, argv)) return std::fputs(kPortsHelp, stdout), kOk;
    if (argc != 0) return Usage(kPortsHelp);
    for (const PortEntry& e : PortCatalog::Default().List()) {
        std::printf("COM%d\t%s\t%s\n", e.number, e.devicePath.c_str(), e.friendlyName.c_str());
    }
    return kOk;
}

// Searches with the framing of the settings file, as the dialog's OK does.
bool FindDevice(CBrumoTimerQvDoc& doc, CPulsewrightLib& device, uint8_t& port, uint32_t& baud) {
    PortCatalog catalog = PortCatalog::Default();
    DeviceDiscovery search(&device, catalog);
    search.SetFraming(doc.settings.parity, doc.settings.dataBits, doc.settings.stopBits);
    return search.FindDevicePort(port, baud);
}

int Find(int argc, char** argv) {
    if (WantsHelp(argc, argv)) return std::fputs(kFindHelp, stdout), kOk;
    if (argc != 0) return Usage(kFindHelp);
    TerminalHost host;
    CBrumoTimerQvDoc doc(host);
    if (!doc.OnNewDocument()) return kFailed;
    CPulsewrightLib device;
    uint8_t port = 0;
    uint32_t baud = 0;
    if (!FindDevice(doc, device, port, baud)) {
        std::fprintf(stderr, "%s\n", kNoDevice);
        return kFailed;
    }
    std::printf("COM%d\n", port);
    return kOk;
}

struct MeasureOptions {
    bool hasPort = false;
    uint32_t port = 0;
    bool hasJumps = false;
    uint32_t jumps = 0;
    bool hasUnweight = false;
    uint32_t unweight = 0;
    bool automatic = false;
    std::string out;
};

bool ParseMeasure(int argc, char** argv, MeasureOptions& o) {
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--auto") {
            o.automatic = true;
            continue;
        }
        bool ok = v != nullptr;
        if (a == "--port") {
            ok = ok && ParseNumber(v, 1, 255, o.port);
            o.hasPort = true;
        } else if (a == "--jumps") {
            ok = ok && ParseNumber(v, 1, kJumpsPerSetBound, o.jumps);
            o.hasJumps = true;
        } else if (a == "--unweight") {
            ok = ok && ParseNumber(v, 1, 0xFFFFFFFFu / 1000u, o.unweight);
            o.hasUnweight = true;
        } else if (a == "--out") {
            ok = ok && *v != '\0';
            if (ok) o.out = ResultFileTexts::ResultPath(v);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "brumotimer-cli measure: bad option %s\n", a.c_str());
            return false;
        }
        ++i;
    }
    return true;
}

// Writes what was measured; true when there was nothing to write or it worked.
bool WriteOut(const MeasureOptions& o, const ResultSet& series) {
    if (o.out.empty()) return true;
    if (series.GetJumpCount() == 0) {
        std::fprintf(stderr, "跳躍が計測されていないため、結果ファイルは書き込みません: %s\n",
                     o.out.c_str());
        return true;
    }
    int32_t error = 0;
    if (!CBrumoResultIo::Save(o.out, series, error)) {
        std::fprintf(stderr, "%s\n",
                     TerminalHost::ForTerminal(ResultFileTexts::SaveFailure(o.out, error)).c_str());
        return false;
    }
    std::fprintf(stderr, "%s\n", o.out.c_str());
    return true;
}

int Measure(int argc, char** argv) {
    if (WantsHelp(argc, argv)) return std::fputs(kMeasureHelp, stdout), kOk;
    MeasureOptions o;
    if (!ParseMeasure(argc, argv, o)) return Usage(kMeasureHelp);

    TerminalHost host;
    CBrumoTimerQvDoc doc(host);
    if (!doc.OnNewDocument()) return kFailed;
    if (doc.MadeDefaults()) doc.StoreSettings();  // first use: the file is made now
    MeasurementSettings& s = doc.settings;
    if (o.hasJumps) s.jumpsPerSet = o.jumps;
    if (o.hasUnweight) s.unweightCancelMs = o.unweight;

    PipeReplySink sink;
    MeasurementController controller(&doc, host, sink);
    if (o.hasPort) {
        s.portNumber = static_cast<uint8_t>(o.port);
    } else {
        uint8_t port = 0;
        uint32_t baud = 0;
        if (!FindDevice(doc, controller.Device(), port, baud)) {
            std::fprintf(stderr, "%s\n", kNoDevice);
            return kFailed;
        }
        s.portNumber = port;
        s.baudRate = baud;
    }
    controller.OnConditions();
    if (!controller.linkOpen) return kFailed;
    // Its refusal was shown: a series that could never be loaded is not measured.
    if (controller.SeriesRefused()) return kFailed;
    // Let the device's answers to the configuration be consumed before the
    // first arming adds two more: the read step refuses more than five
    // unconsumed replies at once.
    for (pollfd quiet{sink.Fd(), POLLIN, 0}; ::poll(&quiet, 1, 150) > 0;) {
        uint32_t message = 0;
        std::string text;
        while (sink.Take(message, text)) controller.OnMessage(message, text);
        if (!controller.linkOpen) return kFailed;
    }

    const uint32_t total = s.BoundedJumpsPerSet();
    uint32_t printed = 0;
    bool stdinOpen = true;
    auto prompt = [&] {
        std::fprintf(stderr, "次計測 %u / %u%s\n", doc.series.GetJumpCount() + 1, total,
                     o.automatic ? "" : ": Enter で計測、r Enter でやり直し、q Enter で終了");
    };
    auto complete = [&] { return !doc.resultSaved && doc.series.GetJumpCount() >= s.jumpsPerSet; };
    auto arm = [&] {
        if (o.automatic) prompt();
        controller.OnNext();
        return controller.controllerState == MeasurementController::kStarted;
    };
    if (o.automatic) {
        if (!arm()) return WriteOut(o, doc.series) ? kOk : kFailed;
    } else {
        prompt();
    }
    while (true) {
        pollfd fds[2] = {{sink.Fd(), POLLIN, 0}, {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return kFailed;
        uint32_t message = 0;
        std::string text;
        while (sink.Take(message, text)) {
            controller.OnMessage(message, text);
            if (!controller.linkOpen) {
                // The link failed: keep what was measured.
                WriteOut(o, doc.series);
                return kFailed;
            }
        }
        const uint32_t jumps = doc.series.GetJumpCount();
        for (; printed < jumps; ++printed) PrintDataLine(doc.series, printed + 1);
        if (printed > jumps) printed = jumps;
        std::fflush(stdout);
        if (complete()) {
            PrintStatistics(doc.series);
            return WriteOut(o, doc.series) ? kOk : kFailed;
        }
        if (o.automatic && controller.controllerState == MeasurementController::kPrepared) {
            if (!arm()) return WriteOut(o, doc.series) ? kOk : kFailed;
        }
        if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            std::string line;
            if (!TerminalHost::ReadLine(line)) {
                stdinOpen = false;
                if (!o.automatic) return WriteOut(o, doc.series) ? kOk : kFailed;
                continue;
            }
            if (line == "q") return WriteOut(o, doc.series) ? kOk : kFailed;
            if (line == "r") {
                controller.OnRedo();
                printed = std::min(printed, doc.series.GetJumpCount());
            } else {
                arm();
            }
            if (!o.automatic) prompt();
        }
    }
}

int Show(int argc, char** argv) {
    if (WantsHelp(argc, argv)) return std::fputs(kShowHelp, stdout), kOk;
    if (argc != 1) return Usage(kShowHelp);
    const std::string path = argv[0];
    ResultSet series;
    int32_t error = 0;
    if (!CBrumoResultIo::Load(path, series, error)) {
        std::fprintf(stderr, "%s\n",
                     TerminalHost::ForTerminal(ResultFileTexts::LoadFailure(path, error)).c_str());
        return kFailed;
    }
    std::printf("番号：%d %s (%.2f kg) 試技番号：%d\n", static_cast<int32_t>(series.subjectNumber),
                Cp932::Show(series.subjectName).c_str(), static_cast<double>(series.subjectWeightKg),
                static_cast<int32_t>(series.trialNumber));
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) PrintDataLine(series, k);
    PrintStatistics(series);
    return kOk;
}

}  // namespace
}  // namespace brumo

int main(int argc, char** argv) {
    using namespace brumo;
    if (argc < 2) return Usage(kMainHelp);
    const std::string command = argv[1];
    if (command == "--help") return std::fputs(kMainHelp, stdout), kOk;
    if (command == "ports") return Ports(argc - 2, argv + 2);
    if (command == "find") return Find(argc - 2, argv + 2);
    if (command == "measure") return Measure(argc - 2, argv + 2);
    if (command == "show") return Show(argc - 2, argv + 2);
    return Usage(kMainHelp);
}
