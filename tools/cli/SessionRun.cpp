// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/SessionRun.h"

#include <poll.h>
#include <unistd.h>

#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "library/LibraryTestingDay.h"
#include "platform/NumberText.h"
#include "platform/TextCatalog.h"
#include "profile/StationProfile.h"
#include "session/StationSession.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliDevice.h"
#include "tools/cli/CliJournal.h"
#include "tools/cli/CliLibrary.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/EndSignals.h"
#include "tools/cli/PipeReplySink.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Runs a testing day on the terminal around one StationSession. Setup goes in a fixed order:
// signals and reply pipe, settings, library, the session started or looked up, journal, device,
// and last the day itself. One poll loop then serves device replies, end signals and the
// operator's lines, and prints new jumps after each turn. Ending is a request: the loop goes on
// until the day has saved and handed over its board. Ids, data lines and the board go to stdout,
// while prompts and messages go to stderr.
void Say(const std::string& text) {
    std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(text).c_str());
}

// What the operator reads when the athlete on the mat or their jumps change.
void Prompt(const StationSession& station) {
    const ResultSet& s = station.Series();
    // The calls nest from the inside out: number, then name, then trial. The name is empty when
    // nobody is on the mat.
    const std::string who = TextCatalog::Arg(
        TextCatalog::Arg(
            TextCatalog::Arg(Tr("Cli", "%1 番 %2 (試技 %3)"), std::to_string(s.subjectNumber)),
            station.Day().Athletes().OnTheMat() != nullptr
                ? station.Day().Athletes().OnTheMat()->name
                : std::string()),
        std::to_string(s.trialNumber));
    // Shows the jump to come, not the last one: with one of three measured it reads 2 / 3.
    const std::string next = TextCatalog::Arg(
        TextCatalog::Arg(Tr("Cli", "次計測 %1 / %2"), std::to_string(s.GetJumpCount() + 1)),
        std::to_string(station.Settings().BoundedJumpsPerSet()));
    std::fprintf(
        stderr, "%s %s%s\n", who.c_str(), next.c_str(),
        Tr("Cli", ": Enter で計測、r やり直し、n 次の選手、p 前の選手、a 欠席、g N 番号へ、q 終了")
            .c_str());
}

}  // namespace

void PrintBoard(const std::vector<BoardRow>& board, bool rebound) {
    using B = SessionBoard;
    // Each row has eight fields, and the last is left empty when the athlete isn't flagged, so the
    // column count stays the same for a program that splits at tabs.
    for (const BoardRow& r : board) {
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", B::Cell(r, B::kNumber, rebound).c_str(),
                    r.name.c_str(), B::Cell(r, B::kJumps, rebound).c_str(),
                    B::Cell(r, B::kBest, rebound).c_str(), B::Cell(r, B::kMean, rebound).c_str(),
                    B::Cell(r, B::kRank, rebound).c_str(), B::Cell(r, B::kChange, rebound).c_str(),
                    r.flag.flagged ? "below" : "");
    }
}

// The session is taken by value because it is completed here: Start fills in its id, or the stored
// session replaces it. A failure during setup returns kFailed before the loop begins.
int SessionRun(TestingSession session, const SessionRunOptions& o) {
    // End signals are read from a descriptor in the poll loop, so Ctrl+C becomes a request to end
    // that still lets the day save.
    EndSignals endSignals;
    if (endSignals.Error() != 0) {
        std::fprintf(stderr, "signalfd: %s\n", std::strerror(endSignals.Error()));
        return kFailed;
    }
    TerminalHost host;
    host.quiet = o.quiet;
    host.endSignalFd = endSignals.Fd();
    PipeReplySink sink;
    if (sink.Error() != 0) {
        std::fprintf(stderr, "pipe2: %s\n", std::strerror(sink.Error()));
        return kFailed;
    }
    // `host` and `sink` are declared before the station built on them, so they are destroyed after
    // it.
    StationSession station(host, sink);
    if (!station.LoadSettings()) return kFailed;
    if (station.MadeDefaults()) station.StoreSettings();  // first use: the file is made now
    host.Watch(station);
    // Result files go where the window's go (the folder it used last).
    station.Folders().Set(
        o.folder.empty() ? StationProfile::ResultFolder().toStdString() : o.folder,
        o.folder.empty()
            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString()
            : o.folder);

    CliLibrary library;
    station.SetIndex(library.Open(o.library, station.DataFolder(), o.wait));
    // Asked for after Open. The sessions and the testing day below both work on this local
    // library, so without it the run can't start.
    AthleteLibrary* local = library.Local();
    if (local == nullptr) {
        Say(Tr("Cli", "ライブラリを開けないため、テスト日を始められません。"));
        return kFailed;
    }
    TestingSessions sessions(*local);
    QString failure;
    if (session.id.isEmpty()) {
        if (!sessions.Start(session, failure)) return Say(failure.toStdString()), kFailed;
        // Printed before the device is looked for. If a later step fails, the session is already
        // kept and can be taken up again with `run ID`.
        std::printf("%s\n", session.id.toStdString().c_str());
    } else {
        const QString id = session.id;
        const std::vector<TestingSession> all = sessions.List(failure);
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const TestingSession& s) { return s.id == id; });
        if (found == all.end()) {
            // An empty `failure` means that the list was read and the ID isn't in it; otherwise
            // the reason for the failed read is shown.
            Say(failure.isEmpty()
                    ? QString::fromStdString(Tr("Cli", "テストのセッション %1 はありません。"))
                          .arg(id)
                          .toStdString()
                    : failure.toStdString());
            return kFailed;
        }
        // The stored session replaces the one from the command line entirely, including date, type
        // and jumps.
        session = *found;
    }
    if (!TakeJournal(station)) return kFailed;

    // The device: the port given or found; the conditions otherwise as stored.
    uint8_t port = static_cast<uint8_t>(o.port);
    uint32_t baud = station.Settings().baudRate;
    if (!o.hasPort) {
        // The search has a link of its own, which is gone at the end of this block, before the
        // station's link is used.
        CPulsewrightLib searchLink;
        if (!FindDevice(station.Settings(), searchLink, port, baud)) return kFailed;
    }
    // Puts the port and baud rate into the settings it is handed, leaving the station's stored
    // ones alone. It must be set before station.Conditions() below, and it holds both variables by
    // reference, so later changes to them would show.
    host.conditions = [&](MeasurementSettings& copy) {
        copy.portNumber = port;
        copy.baudRate = baud;
    };
    // The constants are in microseconds and the limits are passed in seconds, so 2000000 would go
    // in as 2.0.
    station.SetFlightLimits(MeasurementController::kDefaultFlightLimitUs / 1e6,
                            MeasurementController::kReboundFlightLimitUs / 1e6);
    if (o.automatic) station.Arming().Configure(true, 0);
    MeasurementController& controller = station.Controller();
    station.Conditions();
    // Checked before the day opens, so no athlete is called to the mat without a device.
    if (!controller.LinkOpen()) return kFailed;

    std::string error;
    if (!station.Day().Open(std::make_unique<LibraryTestingDay>(*local, session),
                            LibraryTestingDay::Plan(session), 0, error)) {
        Say(error);
        return kFailed;
    }

    // A reference to the station's own series, not a snapshot: `show` and the end test below see
    // new jumps and a change of athlete through it.
    const ResultSet& series = station.Series();
    // What the terminal has shown so far: the series last announced and how many of its jumps are
    // printed.
    uint32_t shownSubject = 0, shownTrial = 0, printed = 0;
    StartTime shownStart{};
    // `ending` means that the end was requested, `endAsked` that Day().End was called, which must
    // happen once, and `ended` that its callback has delivered the board.
    bool stdinOpen = true, ending = false, ended = false, endAsked = false;
    int status = kOk;
    auto show = [&] {
        // The start time is compared too, so a series begun afresh under the same athlete and
        // trial number is still announced.
        if (series.subjectNumber != shownSubject || series.trialNumber != shownTrial ||
            series.startTime != shownStart) {
            shownSubject = series.subjectNumber;
            shownTrial = series.trialNumber;
            shownStart = series.startTime;
            printed = 0;
            std::printf("!athlete,%u,%u\n", shownSubject, shownTrial);
            if (!ending) Prompt(station);
        }
        const uint32_t jumps = series.GetJumpCount();
        // A redo shortens the series. With 3 printed and 2 left, the count drops to 2, and the
        // newly measured third jump is printed again as number 3.
        if (printed > jumps) printed = jumps;
        for (; printed < jumps; ++printed) {
            PrintDataLine(series, printed + 1);
            PrintReboundLine(series, printed + 1);
            PrintDropLine(series, printed + 1);
        }
        // Stdout is buffered when it goes to a pipe or file; the flush lets a reading program have
        // each jump as it lands.
        std::fflush(stdout);
    };
    show();
    while (!ended) {
        // The operator's next line is read between jumps, never while the
        // day saves or a jump is armed or in the air.
        const bool waiting = !ending && stdinOpen && !station.Day().Saving() &&
                             controller.State() != ControllerState::kStarted &&
                             controller.State() != ControllerState::kCapturing;
        // poll skips an entry whose descriptor is -1, so the operator's input stays unread in its
        // pipe until the loop is waiting for it.
        pollfd fds[3] = {{sink.Fd(), POLLIN, 0},
                         {endSignals.Fd(), POLLIN, 0},
                         {waiting ? STDIN_FILENO : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 3, station.WantsTicks() ? StationSession::kTickMs : 1000);
        // An interrupted poll isn't an error. The `revents` fields were set to 0 above, so the
        // turn goes on as if nothing had come in.
        if (ready < 0 && errno != EINTR) return kFailed;
        if (fds[1].revents & POLLIN) {
            if (int sig = endSignals.Take(); sig != 0) {
                std::fprintf(stderr, "%s\n", strsignal(sig));
                ending = true;
                status = kFailed;
            }
        }
        LinkMessage message;
        while (sink.Take(message)) station.OnReport(message);
        station.Tick();
        if (controller.LinkLost()) {
            ending = true;  // what was measured is saved; the run ends
            status = kFailed;
        }
        // A hang-up counts as well: ReadLine has to be called to find the end of input, or a
        // closed stdin would wake poll at every turn.
        if (waiting && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            std::string line;
            if (!TerminalHost::ReadLine(line)) {
                stdinOpen = false;
                // The end of input is a normal end like q, so the status stays kOk, unlike after a
                // signal or a lost link.
                ending = true;
            } else if (line == "q") {
                ending = true;
            } else if (line == "r") {
                station.Redo();
            } else if (line == "n") {
                station.Day().Next();
            } else if (line == "p") {
                station.Day().Previous();
            } else if (line == "a") {
                station.Day().MarkAbsent();
            } else if (line.rfind("g ", 0) == 0) {
                uint32_t subject = 0;
                if (!ParseNumber(line.substr(2), 1, 0xFFFFFFFFu, subject)) {
                    Say(Tr("Cli", "g のあとに選手の番号を書いてください。"));
                } else if (std::string why; !station.Day().GoTo(subject, why)) {
                    Say(why);
                }
            } else {
                // Any line not matched above arms the next jump, not just an empty one.
                station.ArmNext();
            }
        }
        // Not while ending, or a newly armed jump would hold up the end.
        if (o.automatic && !ending && station.ArmingDue()) station.ArmBySelf();
        if (!ended) show();
        // The end: the athlete on the mat's series saved first (a jump in
        // the air lands first); a save that fails ends the run all the same,
        // the jumps kept in the journal.
        if (ending && !endAsked && !station.Day().Saving() && series.instants.size() % 2 == 0) {
            endAsked = true;
            // The callback may run within this call or in a later turn, after a save; `ended`
            // tells the loop which.
            station.Day().End([&](const std::vector<BoardRow>& board) {
                ended = true;
                PrintBoard(board, JumpTypes::Rebound(session.type));
            });
            // No board and no save under way means that the end didn't go through. Since
            // `endAsked` blocks a second try, the loop would never finish, so the run stops here.
            if (!ended && !station.Day().Saving()) return kFailed;
        }
    }
    return status;
}

}  // namespace brumo::cli
