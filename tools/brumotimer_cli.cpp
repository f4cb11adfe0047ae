// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli: the station without a window. Uses the same document,
// controller, device link and files as the GUI.
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CBrumoTimerQvDoc.h"
#include "app/SeriesFiler.h"
#include "app/ResultFileTexts.h"
#include "core/MeasurementController.h"
#include "device/DeviceDiscovery.h"
#include "device/PortSearch.h"
#include "files/CBrumoResultIo.h"
#include "files/RecoveredSeries.h"
#include "files/SeriesJournal.h"
#include "platform/Cp932.h"
#include "platform/LowLatency.h"
#include "platform/PortCatalog.h"
#include "platform/ProcessStart.h"
#include "tools/cli/PipeReplySink.h"
#include "tools/cli/TerminalHost.h"
#ifdef BRUMO_WITH_DISPLAY
#include "tools/cli/RenderPicture.h"
#endif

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
    "  show      print a result file with recomputed values and statistics\n"
    "  render    draw a result file as the station shows it, into a PNG\n"
    "  recover   write the series of a run that ended unsaved into a result file\n"
    "  demo-settings  make the demo's settings file (scripts/run.sh uses it)\n"
    "  --version print the version\n";

const char kPortsHelp[] =
    "usage: brumotimer-cli ports\n"
    "Lists the present serial ports, one a line: COM<n>, device path and\n"
    "friendly name, tab-separated.\n";

const char kFindHelp[] =
    "usage: brumotimer-cli find\n"
    "Asks each likely port to identify itself and prints the device's COM<n>.\n";

const char kMeasureHelp[] =
    "usage: brumotimer-cli measure [--port N] [--jumps N] [--unweight MS] [--auto] [--out FILE]\n"
    "                              [--force] [--quiet]\n"
    "Opens and configures the timing device, then measures a series. Enter arms\n"
    "the next jump, \"r\" Enter redoes the last one, \"q\" Enter ends. Each stored\n"
    "jump is printed as a result-file data line; the statistics follow when the\n"
    "series is complete. Settings come from the settings file; options override\n"
    "them for this run only. Options take their value as --opt VALUE or --opt=VALUE.\n"
    "  --port N       use COM<N> (1..255) instead of searching the device\n"
    "  --jumps N      jumps in the series (1..10000)\n"
    "  --unweight MS  unweighting cancel time in ms (1..4294967)\n"
    "  --auto         arm at once and again after each landing; a device time-out\n"
    "                 ends the run (status 1)\n"
    "  --out FILE     write the result file (\".csv\" added to a name without '.');\n"
    "                 checked before the first jump; written also when the run ends\n"
    "                 early, the link fails or Ctrl+C, SIGTERM or SIGHUP ends it\n"
    "                 (status 1); not written when no jump was measured\n"
    "  --force        replace FILE when it exists (refused otherwise)\n"
    "  --quiet        no device reply lines on stderr\n"
    "Every change of the series goes to a journal in the data folder as it\n"
    "happens; a run that ends without writing FILE (killed, power cut, a save\n"
    "that failed) leaves its jumps there for \"brumotimer-cli recover\". A run\n"
    "that finds such a series first moves it into the data folder's \"recovered\"\n"
    "folder and says so.\n";

const char kDemoHelp[] =
    "usage: brumotimer-cli demo-settings --port N\n"
    "Makes the settings file of a demo in the data folder: subject 1 \"山田 太郎\",\n"
    "60 kg, trial 1, five jumps a series, the device on COM<N>. A settings file\n"
    "that is there already is left as it is.\n";

const char kRecoverHelp[] =
    "usage: brumotimer-cli recover [--out FILE] [--force]\n"
    "Writes the series that the journal in the data folder holds and that was\n"
    "never saved (a window or a measure run that ended before saving) as a result\n"
    "file, and prints its path. Without --out the file goes into the data folder's\n"
    "\"recovered\" folder, named after the series' start time. With nothing to\n"
    "recover it says so (status 0).\n"
    "  --out FILE     the result file (\".csv\" added to a name without '.')\n"
    "  --force        replace FILE when it exists (refused otherwise)\n";

const char kRenderHelp[] =
    "usage: brumotimer-cli render FILE --png OUT.png [--size WIDTHxHEIGHT]\n"
    "Loads a result file as the station's load command does (subject and series\n"
    "size from the file, automatic graph ranges from its data, graphs and display\n"
    "rows from the settings file) and writes the main view's picture at that\n"
    "client size (default 1024x768) as PNG. Needs no display server.\n";

const char kShowHelp[] =
    "usage: brumotimer-cli show FILE\n"
    "Prints the subject, the data lines recomputed from the instants and the\n"
    "statistics of a result file.\n";

int Usage(const char* help) {
    std::fputs(help, stderr);
    return kUsage;
}

// A usage error that names what was wrong, then the command's usage.
int UsageError(const char* command, const std::string& what, const char* help) {
    std::fprintf(stderr, "brumotimer-cli %s: %s\n", command, what.c_str());
    return Usage(help);
}

bool IsHelp(const std::string& a) { return a == "-h" || a == "--help"; }

// Options of one command: flags, options with a value (--opt VALUE or
// --opt=VALUE) and positional arguments. --help and -h count only where an
// option is expected, never as another option's value.
struct ParsedArgs {
    bool help = false;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;
};

bool ParseArgs(int argc, char** argv, const std::vector<std::string>& withValue,
               const std::vector<std::string>& flags, ParsedArgs& out, std::string& error) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (IsHelp(a)) {
            out.help = true;
            continue;
        }
        if (a.size() < 2 || a[0] != '-') {
            out.positional.push_back(a);
            continue;
        }
        std::string name = a, value;
        bool inlineValue = false;
        if (size_t eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        if (known(flags, name) && !inlineValue) {
            out.flags.push_back(name);
        } else if (known(withValue, name)) {
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    error = name + ": expected a value";
                    return false;
                }
                value = argv[++i];
            }
            out.values.emplace_back(name, value);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

bool ParseNumber(const std::string& text, uint64_t min, uint64_t max, uint32_t& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = static_cast<uint32_t>(v);
    return true;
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
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {}, {}, args, error)) return UsageError("ports", error, kPortsHelp);
    if (args.help) return std::fputs(kPortsHelp, stdout), kOk;
    if (!args.positional.empty()) {
        return UsageError("ports", "unexpected argument " + args.positional[0], kPortsHelp);
    }
    for (const PortEntry& e : PortCatalog::Default().List()) {
        std::printf("COM%d\t%s\t%s\n", e.number, e.devicePath.c_str(), e.friendlyName.c_str());
    }
    return kOk;
}

// Searches with the framing of the settings file, as the dialog's OK does.
// Without a device, says so, and names the matching ports that could not be
// opened (permissions, another program) so the user knows what to fix.
bool FindDevice(CBrumoTimerQvDoc& doc, CPulsewrightLib& device, uint8_t& port, uint32_t& baud) {
    PortCatalog catalog = PortCatalog::Default();
    DeviceDiscovery search(&device, catalog);
    search.SetFraming(doc.settings.parity, doc.settings.dataBits, doc.settings.stopBits);
    const PortSearchResult result = PortSearchResult::Of(search);
    port = result.port;
    baud = result.baudRate;
    if (result.found) return true;
    std::fprintf(stderr, "%s\n",
                 TerminalHost::ForTerminal(std::string(kNoDevice) + result.RefusalText()).c_str());
    return false;
}

int Find(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {}, {}, args, error)) return UsageError("find", error, kFindHelp);
    if (args.help) return std::fputs(kFindHelp, stdout), kOk;
    if (!args.positional.empty()) {
        return UsageError("find", "unexpected argument " + args.positional[0], kFindHelp);
    }
    TerminalHost host;
    CBrumoTimerQvDoc doc(host);
    if (!doc.OnNewDocument()) return kFailed;
    CPulsewrightLib device;
    uint8_t port = 0;
    uint32_t baud = 0;
    if (!FindDevice(doc, device, port, baud)) return kFailed;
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
    bool quiet = false;
    bool force = false;
    std::string out;
};

// Fills `o`; false with a text naming what was wrong.
bool ParseMeasure(const ParsedArgs& args, MeasureOptions& o, std::string& error) {
    if (!args.positional.empty()) {
        error = "unexpected argument " + args.positional[0];
        return false;
    }
    for (const std::string& f : args.flags) {
        if (f == "--auto") o.automatic = true;
        if (f == "--quiet") o.quiet = true;
        if (f == "--force") o.force = true;
    }
    struct Range {
        const char* name;
        uint64_t min, max;
        bool* has;
        uint32_t* value;
    };
    const Range ranges[] = {
        {"--port", 1, 255, &o.hasPort, &o.port},
        {"--jumps", 1, kJumpsPerSetBound, &o.hasJumps, &o.jumps},
        {"--unweight", 1, kUnweightCancelMsMax, &o.hasUnweight, &o.unweight},
    };
    for (const auto& [name, value] : args.values) {
        if (name == "--out") {
            if (value.empty()) {
                error = "--out: expected a file name";
                return false;
            }
            o.out = ResultFileTexts::ResultPath(value);
            continue;
        }
        for (const Range& r : ranges) {
            if (name != r.name) continue;
            if (!ParseNumber(value, r.min, r.max, *r.value)) {
                error = name + ": expected " + std::to_string(r.min) + ".." +
                        std::to_string(r.max) + ", got " + (value.empty() ? "nothing" : value);
                return false;
            }
            *r.has = true;
        }
    }
    return true;
}

// Fails at once, with the save command's open message, when --out could not
// be written at the end: a folder that does not exist, a read-only file.
bool CheckOut(const std::string& out, bool force) {
    if (out.empty()) return true;
    struct stat st {};
    if (!force && ::lstat(out.c_str(), &st) == 0) {
        std::fprintf(stderr, "%s は既にあります。置き換えるには --force を付けてください。\n",
                     out.c_str());
        return false;
    }
    CTextFileQv probe;
    int32_t error = 0;
    if (!probe.Open(out, CTextFileQv::kModeWrite, error)) {
        std::fprintf(stderr, "%s\n",
                     TerminalHost::ForTerminal(ResultFileTexts::SaveFailure(out, error, probe.OpenReason()))
                         .c_str());
        return false;
    }
    probe.Close();  // not committed: nothing is left behind
    return true;
}

// Writes what was measured; true when there was nothing to write or it worked.
bool WriteOut(const MeasureOptions& o, MeasurementController& controller,
              const ResultSet& series, SeriesJournal& journal) {
    if (o.out.empty()) return true;
    const uint32_t jumps = series.GetJumpCount();
    if (jumps == 0) {
        std::fprintf(stderr, "跳躍が計測されていないため、結果ファイルは書き込みません: %s\n",
                     o.out.c_str());
        return true;
    }
    if (!controller.SaveSeries(o.out)) {  // the failure is said on stderr
        if (journal.IsOpen() && journal.WaitDurable()) {
            std::fprintf(stderr,
                         "計測した %u 回の跳躍は記録に残っています (%s)。"
                         "brumotimer-cli recover --out FILE で結果ファイルに書き出せます。\n",
                         jumps, journal.Path().c_str());
        }
        return false;
    }
    std::fprintf(stderr, "%s\n", o.out.c_str());
    return true;
}

// Takes the data folder's journal for this run. A series in it that was
// never saved is moved into the "recovered" folder first. False (after the
// message) when another station has the journal or the move failed; a
// journal that cannot be opened or written is said and the run goes on
// without it.
bool TakeJournal(const CBrumoTimerQvDoc& doc, SeriesJournal& journal) {
    int error = 0;
    const SeriesJournal::OpenResult result = journal.Open(doc.dataFolder, error);
    if (result != SeriesJournal::OpenResult::kOpened) {
        std::fprintf(stderr, "%s\n",
                     TerminalHost::ForTerminal(journal.OpenText(result, error, true)).c_str());
    }
    if (result == SeriesJournal::OpenResult::kHeld) return false;
    if (!journal.Found().NeedsRecovery()) return true;
    SeriesFiler filer(doc.dataFolder);
    std::string said;
    const bool kept = filer.KeepFound(journal, said);
    std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(said).c_str());
    return kept;
}

// Ctrl+C, SIGTERM and SIGHUP end a measurement as "q" does, through a
// descriptor the loop polls. Blocked before any thread starts, so that the
// listener never takes them.
class EndSignals {
public:
    EndSignals() {
        sigemptyset(&set_);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, s);
        pthread_sigmask(SIG_BLOCK, &set_, &previous_);
        fd_ = ::signalfd(-1, &set_, SFD_CLOEXEC | SFD_NONBLOCK);
        if (fd_ < 0) {
            error_ = errno;
            pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        }
    }
    ~EndSignals() {
        if (fd_ >= 0) ::close(fd_);
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;
    int Fd() const { return fd_; }
    // 0, or the errno of a descriptor that could not be made (Ctrl+C would
    // be blocked and never seen: the caller must not go on).
    int Error() const { return error_; }
    // The signal that arrived, or 0.
    int Take() const {
        signalfd_siginfo info{};
        return ::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)
                   ? static_cast<int>(info.ssi_signo)
                   : 0;
    }

private:
    sigset_t set_{};
    sigset_t previous_{};
    int fd_ = -1;
    int error_ = 0;
};

int Measure(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--port", "--jumps", "--unweight", "--out"},
                   {"--auto", "--quiet", "--force"}, args, error)) {
        return UsageError("measure", error, kMeasureHelp);
    }
    if (args.help) return std::fputs(kMeasureHelp, stdout), kOk;
    MeasureOptions o;
    if (!ParseMeasure(args, o, error)) return UsageError("measure", error, kMeasureHelp);
    if (!CheckOut(o.out, o.force)) return kFailed;

    EndSignals signals;
    if (signals.Error() != 0) {
        std::fprintf(stderr, "signalfd: %s\n", std::strerror(signals.Error()));
        return kFailed;
    }
    TerminalHost host;
    host.quiet = o.quiet;
    host.endSignalFd = signals.Fd();
    CBrumoTimerQvDoc doc(host);
    if (!doc.OnNewDocument()) return kFailed;
    if (doc.MadeDefaults()) doc.StoreSettings();  // first use: the file is made now
    SeriesJournal journal;
    if (!TakeJournal(doc, journal)) return kFailed;
    SeriesFiler filer(doc.dataFolder);

    PipeReplySink sink;
    if (sink.Error() != 0) {
        std::fprintf(stderr, "pipe2: %s\n", std::strerror(sink.Error()));
        return kFailed;
    }
    MeasurementController controller(doc, host, sink);
    if (journal.Writable()) controller.SetRecorder(&journal);
    controller.SetFiling(&filer);
    // The options answer the conditions dialog for this run only (nothing
    // is stored): the port given or found, the series' size.
    uint8_t port = static_cast<uint8_t>(o.port);
    uint32_t baud = doc.settings.baudRate;
    if (!o.hasPort) {
        CPulsewrightLib searchLink;
        if (!FindDevice(doc, searchLink, port, baud)) return kFailed;
    }
    host.conditions = [&](MeasurementSettings& s) {
        s.portNumber = port;
        s.baudRate = baud;
        if (o.hasJumps) s.jumpsPerSet = o.jumps;
        if (o.hasUnweight) s.unweightCancelMs = o.unweight;
    };
    controller.OnConditions();
    if (!controller.LinkOpen()) return kFailed;
    const MeasurementSettings& s = doc.settings;
    if (!o.quiet) {
        std::fprintf(stderr, "COM%d: %s\n", static_cast<int>(s.portNumber),
                     LowLatency::Describe(controller.LinkLowLatency()).c_str());
    }
    // Its refusal was shown: a series that could never be loaded is not measured.
    if (controller.SeriesRefused()) return kFailed;

    const uint32_t total = s.BoundedJumpsPerSet();
    uint32_t printed = 0;
    bool stdinOpen = true;
    auto prompt = [&] {
        std::fprintf(stderr, "次計測 %u / %u%s\n", doc.series.GetJumpCount() + 1, total,
                     o.automatic ? "" : ": Enter で計測、r Enter でやり直し、q Enter で終了");
    };
    auto complete = [&] { return controller.SeriesComplete(); };
    auto arm = [&] {
        if (o.automatic) prompt();
        controller.OnNext();
        return controller.State() == ControllerState::kStarted;
    };
    // Ends the run with what was measured: 0 when complete or ended by the
    // user and written, 1 otherwise.
    auto finish = [&](bool ok) {
        return WriteOut(o, controller, doc.series, journal) && ok ? kOk : kFailed;
    };
    if (o.automatic) {
        if (!arm()) return finish(true);
    } else {
        prompt();
    }
    while (true) {
        pollfd fds[3] = {{sink.Fd(), POLLIN, 0},
                         {signals.Fd(), POLLIN, 0},
                         {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) return finish(false);
        if (fds[1].revents & POLLIN) {
            if (int sig = signals.Take(); sig != 0) {
                std::fprintf(stderr, "%s\n", strsignal(sig));
                return finish(false);
            }
        }
        LinkMessage message;
        while (sink.Take(message)) {
            controller.OnMessage(message);
            if (!controller.LinkOpen()) return finish(false);  // the link failed: keep what was measured
        }
        const uint32_t jumps = doc.series.GetJumpCount();
        for (; printed < jumps; ++printed) PrintDataLine(doc.series, printed + 1);
        if (printed > jumps) printed = jumps;
        // A reader that went away (| head) ends the run; the file is written.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "stdout: %s\n", std::strerror(errno));
            return finish(false);
        }
        if (controller.StartRefused() && o.automatic) return finish(false);
        if (complete()) {
            PrintStatistics(doc.series);
            return finish(true);
        }
        // Unattended, a device time-out ends the run with what was measured.
        if (o.automatic && controller.TimedOut()) return finish(false);
        if (o.automatic && controller.State() == ControllerState::kPrepared) {
            if (!arm()) return finish(true);
        }
        if (fds[2].revents & (POLLERR | POLLNVAL)) return finish(false);
        if (stdinOpen && (fds[2].revents & (POLLIN | POLLHUP))) {
            std::string line;
            if (!TerminalHost::ReadLine(line)) {
                stdinOpen = false;
                if (!o.automatic) return finish(true);
                continue;
            }
            if (line == "q") return finish(true);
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

// Records what the document would show, for a command that says it itself.
class QuietMessages : public MessageHost {
public:
    void ShowMessage(const std::string& text, bool) override { shown.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> shown;
};

int DemoSettings(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--port"}, {}, args, error)) {
        return UsageError("demo-settings", error, kDemoHelp);
    }
    if (args.help) return std::fputs(kDemoHelp, stdout), kOk;
    uint32_t port = 0;
    for (const auto& [name, value] : args.values) {
        if (!ParseNumber(value, 1, 255, port)) {
            return UsageError("demo-settings", "--port: expected 1..255, got " + value, kDemoHelp);
        }
    }
    if (port == 0 || !args.positional.empty()) {
        return UsageError("demo-settings", "expected --port N", kDemoHelp);
    }
    QuietMessages quiet;
    CBrumoTimerQvDoc doc(quiet);
    // The first start's "cannot open" is expected here: the file is made now.
    const bool loaded = doc.OnNewDocument();
    if (!loaded || !doc.MadeDefaults()) {
        for (const std::string& m : quiet.shown) {
            std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(m).c_str());
        }
        if (loaded) std::printf("%s\n", doc.SettingsPath().c_str());
        return loaded ? kOk : kFailed;
    }
    MeasurementSettings& s = doc.settings;
    s.subjectNumber = 1;
    s.subjectName = Cp932::Bytes("山田 太郎");
    s.subjectWeightKg = 60.0f;
    s.trialNumber = 1;
    s.jumpsPerSet = 5;
    s.portNumber = static_cast<uint8_t>(port);
    quiet.shown.clear();
    doc.StoreSettings();
    for (const std::string& m : quiet.shown) {
        std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(m).c_str());
    }
    if (!quiet.shown.empty()) return kFailed;
    std::printf("%s\n", doc.SettingsPath().c_str());
    return kOk;
}

int Recover(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--out"}, {"--force"}, args, error)) {
        return UsageError("recover", error, kRecoverHelp);
    }
    if (args.help) return std::fputs(kRecoverHelp, stdout), kOk;
    if (!args.positional.empty()) {
        return UsageError("recover", "unexpected argument " + args.positional[0], kRecoverHelp);
    }
    std::string out;
    for (const auto& [name, value] : args.values) {
        if (value.empty()) return UsageError("recover", "--out: expected a file name", kRecoverHelp);
        out = ResultFileTexts::ResultPath(value);
    }
    const bool force =
        std::find(args.flags.begin(), args.flags.end(), "--force") != args.flags.end();
    TerminalHost host;
    CBrumoTimerQvDoc doc(host);
    if (!doc.OnNewDocument()) return kFailed;
    SeriesJournal journal;
    int openError = 0;
    // Only read: a journal that cannot be written is recovered all the same.
    const SeriesJournal::OpenResult opened =
        journal.Open(doc.dataFolder, openError, SeriesJournal::Access::kRead);
    if (opened != SeriesJournal::OpenResult::kOpened &&
        opened != SeriesJournal::OpenResult::kReadOnly) {
        std::fprintf(stderr, "%s\n",
                     TerminalHost::ForTerminal(journal.OpenText(opened, openError, false)).c_str());
        return kFailed;
    }
    const JournalContents& found = journal.Found();
    if (!found.NeedsRecovery()) {
        std::fprintf(stderr, "復元する計測結果はありません。\n");
        return kOk;
    }
    if (!out.empty() && !CheckOut(out, force)) return kFailed;
    SeriesFiler filer(doc.dataFolder);
    std::string said, path;
    const bool written = filer.KeepFound(journal, said, out, &path);
    std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(said).c_str());
    if (!written) return kFailed;
    std::printf("%s\n", path.c_str());
    return kOk;
}

// The load-failure message of the load command, on the terminal.
void ReportLoadFailure(const std::string& path, int32_t code, int reason = 0) {
    std::fprintf(stderr, "%s\n",
                 TerminalHost::ForTerminal(ResultFileTexts::LoadFailure(path, code, reason)).c_str());
}

// Loads a result file as the load command does; false after the message.
bool LoadResult(const std::string& path, ResultSet& series) {
    int32_t code = 0;
    int reason = 0;
    if (CBrumoResultIo::Load(path, series, code, &reason)) return true;
    ReportLoadFailure(path, code, reason);
    return false;
}

int Show(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {}, {}, args, error)) return UsageError("show", error, kShowHelp);
    if (args.help) return std::fputs(kShowHelp, stdout), kOk;
    if (args.positional.size() != 1) return UsageError("show", "expected one FILE", kShowHelp);
    ResultSet series;
    if (!LoadResult(args.positional[0], series)) return kFailed;
    std::printf("番号：%d %s (%.2f kg) 試技番号：%d\n", static_cast<int32_t>(series.subjectNumber),
                Cp932::Show(series.subjectName).c_str(), static_cast<double>(series.subjectWeightKg),
                static_cast<int32_t>(series.trialNumber));
    for (uint32_t k = 1; k <= series.GetJumpCount(); ++k) PrintDataLine(series, k);
    PrintStatistics(series);
    return kOk;
}

int Render(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, {"--png", "--size"}, {}, args, error)) {
        return UsageError("render", error, kRenderHelp);
    }
    if (args.help) return std::fputs(kRenderHelp, stdout), kOk;
    if (args.positional.size() != 1) return UsageError("render", "expected one FILE", kRenderHelp);
    std::string png;
    int width = 1024, height = 768;
    for (const auto& [name, value] : args.values) {
        if (name == "--png") png = value;
        if (name == "--size") {
            uint32_t w = 0, h = 0;
            const size_t x = value.find('x');
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), 200, 10000, w) ||
                !ParseNumber(value.substr(x + 1), 200, 10000, h)) {
                return UsageError("render", "--size: expected WIDTHxHEIGHT, 200..10000 each, got " + value,
                                  kRenderHelp);
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
    }
    if (png.empty()) return UsageError("render", "--png: expected a file name", kRenderHelp);
    const std::string path = args.positional[0];
    ResultSet series;
    if (!LoadResult(path, series)) return kFailed;
    TerminalHost host;
    CBrumoTimerQvDoc doc(host);
    if (!doc.OnNewDocument()) return kFailed;
    // Taken as the load command takes it, by the controller that owns the
    // series (no link is opened).
    PipeReplySink sink;
    MeasurementController controller(doc, host, sink);
    int32_t code = 0;
    if (!controller.AdoptSeries(std::move(series), true, code)) {
        ReportLoadFailure(path, code);
        return kFailed;
    }
    const SeriesStatistics& statistics = controller.Statistics();
#ifdef BRUMO_WITH_DISPLAY
    if (!RenderPicture::Write(doc, statistics, host, width, height, png, error)) {
        std::fprintf(stderr, "%s: %s\n", png.c_str(), error.c_str());
        return kFailed;
    }
    std::printf("%s\n", png.c_str());
    return kOk;
#else
    (void)width;
    (void)height;
    std::fputs("brumotimer-cli render: built without the display layer\n", stderr);
    return kFailed;
#endif
}

}  // namespace
}  // namespace brumo

int main(int argc, char** argv) {
    using namespace brumo;
    ProcessStart::IgnoreFileSizeSignal();
    // A closed pipe is a write error to handle, not the end of a measurement.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 2) return Usage(kMainHelp);
    const std::string command = argv[1];
    if (IsHelp(command)) return std::fputs(kMainHelp, stdout), kOk;
    if (command == "--version") return std::printf("brumotimer-cli %s\n", BRUMO_VERSION), kOk;
    if (command == "ports") return Ports(argc - 2, argv + 2);
    if (command == "find") return Find(argc - 2, argv + 2);
    if (command == "measure") return Measure(argc - 2, argv + 2);
    if (command == "show") return Show(argc - 2, argv + 2);
    if (command == "render") return Render(argc - 2, argv + 2);
    if (command == "recover") return Recover(argc - 2, argv + 2);
    if (command == "demo-settings") return DemoSettings(argc - 2, argv + 2);
    return Usage(kMainHelp);
}
