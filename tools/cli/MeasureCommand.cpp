// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli measure: a series measured on the terminal, written to a file.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/JumpTestTerms.h"
#include "core/JumpType.h"
#include "platform/Cp932.h"
#include "platform/LowLatency.h"
#include "platform/NumberText.h"
#include "platform/PersonName.h"
#include "platform/TextCatalog.h"
#include "session/ResultFileTexts.h"
#include "session/StationSession.h"
#include "settings/SubjectRules.h"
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

// Measures one series: a poll loop turns device messages, end signals and typed lines into calls
// on the session and its controller, and prints each jump once it is stored. Options, output file,
// settings, library and journal are checked before the device is searched for or opened. The port,
// the series' size and the subject reach the controller through the host's conditions callback, so
// that has to be set before OnConditions. Every way out of the loop goes through `finish`, which
// writes the result file and picks the exit status.
const char kMeasureHelp[] =
    "Usage: brumotimer-cli measure [--port N] [--jumps N] [--unweight MS] [--auto]\n"
    "                              [--give-up S] [--out FILE]\n"
    "                              [--force] [--quiet] [--subject N] [--name TEXT]\n"
    "                              [--weight KG] [--trial N] [--library PATH]\n"
    "                              [--rebound] [--power NAME] [--server-wait S]\n"
    "                              [--session ID] [--type TYPE] [--drop CM]\n"
    "                              [--seconds S]\n"
    "Opens and configures the timing device, then measures a series. Enter arms\n"
    "the next jump, \"r\" Enter redoes the last one, \"q\" Enter ends. Each stored\n"
    "jump is printed as a result-file data line; the statistics follow when the\n"
    "series is complete. Settings come from the settings file; options override\n"
    "them for this run only. Options take their value as --opt VALUE or --opt=VALUE.\n"
    "  --port N       use COM<N> (1..255) instead of searching the device\n"
    "  --jumps N      jumps in the series (1..10000)\n"
    "  --unweight MS  unweighting cancel time in ms (1..4294967)\n"
    "  --auto         arm at once and again after each landing (nothing is sent\n"
    "                 after a flight not taken as a jump: the device still\n"
    "                 captures); a device time-out ends the run (status 1)\n"
    "  --give-up S    with --auto: end the run (status 1) when the device says\n"
    "                 nothing for S seconds while a jump is armed (1..86400,\n"
    "                 default 60)\n"
    "  --out FILE     write the result file (\".csv\" added to a name without '.');\n"
    "                 checked before the first jump; written also when the run ends\n"
    "                 early, the link fails or Ctrl+C, SIGTERM or SIGHUP ends it\n"
    "                 (status 1); not written when no jump was measured\n"
    "  --force        replace FILE when it exists (refused otherwise)\n"
    "  --quiet        no device reply lines on stderr\n"
    "  --subject N    the subject's number (with the library: its name, weight\n"
    "                 and next trial, unless given)\n"
    "  --name TEXT    the subject's name\n"
    "  --weight KG    the subject's weight in kg (0.001..1000)\n"
    "  --trial N      the trial number\n"
    "  --library PATH the athlete library the file is recorded in (default:\n"
    "                 $BRUMO_LIBRARY, else library.sqlite in the data folder)\n"
    "  --server-wait S with a club's server: the longest the start and each save\n"
    "                 wait for it (0.1..600 s; default the profile's\n"
    "                 ServerWaitSeconds, else 1); what is not sent by then\n"
    "                 stays queued for the next send\n"
    "  --session ID   the testing session the series is measured in (brumotimer-cli\n"
    "                 session start): the library records it under it\n"
    "  --rebound      rebound jumps: the device is armed again at each landing;\n"
    "                 each data line is followed by \"!contact,S,rj,INDEX\" (the\n"
    "                 contact time on the ground and the RJ index), or \"!contact,-\"\n"
    "                 for the first jump and one after a break; a flight above\n"
    "                 1.5 s is not a jump (the athlete stepped off)\n"
    "  --type TYPE    the jump type: cmj (countermovement, the default), sj\n"
    "                 (squat), cmj-arms (with arm swing), dj (drop jump, with\n"
    "                 --drop), rj (rebound, as --rebound) or rj-time (a timed\n"
    "                 rebound test, with --seconds); the result file says\n"
    "                 it in a \"!brumo:type=\" comment line (data lines unchanged)\n"
    "  --drop CM      with --type dj: the box height in cm (1..200); armed, the\n"
    "                 landing from the box comes first; each data line is followed\n"
    "                 by \"!drop,S,rsi,INDEX\" (the contact time from the landing\n"
    "                 to the take-off and the reactive strength index)\n"
    "  --seconds S    with --type rj-time: the test's time (5..60 s) from the first\n"
    "                 take-off, judged on the device's clock; a landing after it\n"
    "                 ends the test uncounted (the run ends a second after it when\n"
    "                 nothing comes); then \"!bosco,W/KG\" (Bosco's mean power),\n"
    "                 for 60 s also \"!bosco,FROM-TO,W/KG\" for each 15 s\n"
    "  --power NAME   power in watts by a formula: none (default), sayers-cmj,\n"
    "                 sayers-sj, harman, lewis; each data line is followed by\n"
    "                 \"!power,W\" and the statistics by \"!power-statistics,mean,\n"
    "                 sd,max,jump,min,jump\" (\"-\" without a weight)\n"
    "Every change of the series goes to a journal in the data folder as it\n"
    "happens; a run that ends without writing FILE (killed, power cut, a save\n"
    "that failed) leaves its jumps there for \"brumotimer-cli recover\". A run\n"
    "that finds such a series first moves it into the data folder's \"recovered\"\n"
    "folder and says so.\n";

// The `has` flags tell an option that was given from one left out, so that Measure lays a value
// over the settings or the library's data when it was asked for. A field read without its flag,
// such as giveUpSeconds, needs an initial value that works as the default.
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
    std::string library;
    std::chrono::milliseconds serverWait{0};  // zero: the profile's
    // The subject of this run (like --port, for this run only).
    bool hasSubject = false;
    uint32_t subject = 0;
    bool hasTrial = false;
    uint32_t trial = 0;
    bool hasName = false;
    std::string name;    // code page 932 bytes (the nearest form)
    std::string person;  // the whole name when code page 932 cannot hold it
    bool hasWeight = false;
    float weightKg = 0.0f;
    PowerFormula power = PowerFormula::kNone;
    bool rebound = false;
    // Empty without --type and --rebound, when Measure takes kCmj. It is not preset to that, as
    // ParseMeasure has to tell "--rebound" alone from "--rebound --type cmj", which it refuses.
    std::optional<JumpType> type;
    bool hasDrop = false;
    uint32_t dropCm = 0;
    bool hasSeconds = false;
    uint32_t seconds = 0;
    std::string testingSession;
    bool hasGiveUp = false;
    uint32_t giveUpSeconds = 60;  // --auto: the longest silence of an armed device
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
        if (f == "--rebound") o.rebound = true;
    }
    // One row for each whole-number option. The pointers lead into `o`, so one loop can fill value
    // and flag; a new option of this kind needs a row here and its name in Measure's ParseArgs
    // list.
    struct Range {
        const char* name;
        uint64_t min, max;
        bool* has;
        uint32_t* value;
    };
    constexpr SubjectRules rules = SubjectRules::CommandLine();
    const Range ranges[] = {
        {"--port", 1, 255, &o.hasPort, &o.port},
        {"--jumps", 1, rules.maxJumps, &o.hasJumps, &o.jumps},
        {"--unweight", 1, kUnweightCancelMsMax, &o.hasUnweight, &o.unweight},
        {"--subject", 1, SubjectRules::kMaxNumber, &o.hasSubject, &o.subject},
        {"--trial", 1, SubjectRules::kMaxNumber, &o.hasTrial, &o.trial},
        {"--give-up", 1, 86400, &o.hasGiveUp, &o.giveUpSeconds},
        {"--drop", JumpTestTerms::kMinDropCm, JumpTestTerms::kMaxDropCm, &o.hasDrop, &o.dropCm},
        {"--seconds", JumpTestTerms::kMinTestSeconds, JumpTestTerms::kMaxTestSeconds, &o.hasSeconds,
         &o.seconds},
    };
    // The first bad value ends the parse and leaves `o` partly filled, so it must not be used
    // after false. Options with a rule of their own end in `continue`; what is left goes through
    // the range table.
    for (const auto& [name, value] : args.values) {
        if (name == "--name") {
            // Any name a person writes, on one line.
            if (!SubjectRules::NameOk(value)) {
                error =
                    "--name: expected a name on one line, got " +
                    (value.empty() ? std::string("nothing") : std::string("control characters"));
                return false;
            }
            // True means that code page 932 holds just the nearest form of the name. That is said
            // but does not stop the run, as `person` carries the whole name.
            if (PersonName::Take(value, o.name, o.person)) {
                std::fprintf(stderr,
                             "the result file holds the name as \"%s\" (code page 932); "
                             "the whole name is kept beside it\n",
                             Cp932::Show(o.name).c_str());
            }
            o.hasName = true;
            continue;
        }
        if (name == "--power") {
            if (!ParsePower(value, o.power, error)) return false;
            continue;
        }
        if (name == "--weight") {
            // Decimal only: strtod alone would take "0x10" as 16 kg.
            double kg = 0.0;
            if (!NumberText::WholeDecimal(value, kg) || !rules.WeightOk(kg)) {
                error =
                    "--weight: expected 0.001..1000 kg, got " + (value.empty() ? "nothing" : value);
                return false;
            }
            // Narrowed to float after the check, so that the limits are judged on the number as it
            // was parsed.
            o.weightKg = static_cast<float>(kg);
            o.hasWeight = true;
            continue;
        }
        if (name == "--library") {
            o.library = value;
            continue;
        }
        if (name == "--session") {
            o.testingSession = value;
            continue;
        }
        if (name == "--type") {
            const std::optional<JumpType> type = JumpTypes::Parse(value);
            if (!type) {
                error = "--type: expected cmj, sj, cmj-arms, dj, rj or rj-time, got " + value;
                return false;
            }
            o.type = type;
            continue;
        }
        if (name == "--server-wait") {
            if (!ParseWait(value, o.serverWait)) {
                error = kWaitExpected + value;
                return false;
            }
            continue;
        }
        if (name == "--out") {
            if (value.empty()) {
                error = "--out: expected a file name";
                return false;
            }
            // The name is completed once, here, so that CheckOut, SaveSeries and the line said
            // after saving all speak of the same path.
            o.out = ResultFileTexts::ResultPath(value);
            continue;
        }
        for (const Range& r : ranges) {
            if (name != r.name) continue;
            // The row's limits serve both the check and the message: "--port 300" gives "--port:
            // expected 1..255, got 300". The 255 also lets Measure narrow the port to uint8_t
            // without loss.
            if (!ParseNumber(value, r.min, r.max, *r.value)) {
                error = name + ": expected " + std::to_string(r.min) + ".." +
                        std::to_string(r.max) + ", got " + (value.empty() ? "nothing" : value);
                return false;
            }
            *r.has = true;
        }
    }
    // --rebound is --type rj; a drop jump has its box height, nothing else one.
    if (o.rebound && o.type && *o.type != JumpType::kRj) {
        error = "--rebound: the jump type is rj, not " + std::string(JumpTypes::Code(*o.type));
        return false;
    }
    // Folded into `type` ahead of the checks below, so that they have one field to look at.
    // "--rebound --drop 40" becomes kRj with a box height and is refused by the --drop check.
    if (o.rebound) o.type = JumpType::kRj;
    if (o.type == JumpType::kDj && !o.hasDrop) {
        error = "--type dj: expected --drop CM, the box height";
        return false;
    }
    // An empty optional is unequal to kDj, so "--drop 40" without any --type is refused too.
    if (o.hasDrop && o.type != JumpType::kDj) {
        error = "--drop: only with --type dj";
        return false;
    }
    if (o.type == JumpType::kRjTime && !o.hasSeconds) {
        error = "--type rj-time: expected --seconds S, the test's time";
        return false;
    }
    if (o.hasSeconds && o.type != JumpType::kRjTime) {
        error = "--seconds: only with --type rj-time";
        return false;
    }
    return true;
}

// Writes what was measured; true when there was nothing to write or it worked.
bool WriteOut(const MeasureOptions& o, StationSession& session) {
    // Without --out the exit status rests on how the run ended alone.
    if (o.out.empty()) return true;
    // Counted before the save, for the message that tells how many jumps the journal still holds
    // when the save fails.
    const uint32_t jumps = session.Series().GetJumpCount();
    const MeasurementController::SaveOutcome saved = session.Controller().SaveSeries(o.out);
    if (saved == MeasurementController::SaveOutcome::kNoJump) return true;  // said
    if (saved == MeasurementController::SaveOutcome::kFailed) {             // said on stderr
        // The user is pointed to `recover` only when the journal is confirmed as durable;
        // otherwise the hint would promise jumps that may not be there. The result is false either
        // way, so the run ends with kFailed.
        if (session.WaitJournalDurable()) {
            std::fprintf(
                stderr, "%s\n",
                TerminalHost::ForTerminal(
                    TextCatalog::Arg(
                        TextCatalog::Arg(
                            Tr("Cli",
                               "計測した %1 回の跳躍は記録に残っています (%2)。"
                               "brumotimer-cli recover --out FILE で結果ファイルに書き出せます。"),
                            std::to_string(jumps)),
                        session.Journal().Path()))
                    .c_str());
        }
        return false;
    }
    // Said on stderr, which leaves stdout to the data lines and statistics for a program reading
    // them through a pipe.
    std::fprintf(stderr, "%s\n", o.out.c_str());
    return true;
}

}  // namespace

// The order of the steps matters: what can refuse the run from the options alone comes first, then
// the session with its settings and library, then the journal, and the device last. Up to the loop
// a failure returns directly, as there is no jump to write yet; from there on it goes through
// `finish`.
int Measure(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv,
                   {"--port", "--jumps", "--unweight", "--out", "--library", "--server-wait",
                    "--subject", "--name", "--weight", "--trial", "--power", "--give-up",
                    "--session", "--type", "--drop", "--seconds"},
                   {"--auto", "--quiet", "--force", "--rebound"}, args, error)) {
        return UsageError("measure", error);
    }
    // Tested before ParseMeasure, so "--help --jumps 0" prints the help instead of refusing the
    // number.
    if (args.help) return std::fputs(kMeasureHelp, stdout), kOk;
    MeasureOptions o;
    if (!ParseMeasure(args, o, error)) return UsageError("measure", error);
    // A file that cannot be written is refused now, not at the save, when the athlete has already
    // jumped.
    if (!CheckOut(o.out, o.force)) return kFailed;

    // End signals are read from a descriptor, so Ctrl+C becomes one more event for poll and the
    // series can still be written. signalfd needs its signals blocked, and a thread inherits the
    // mask of the thread that starts it, so this has to stand ahead of whatever starts threads.
    EndSignals signals;
    if (signals.Error() != 0) {
        std::fprintf(stderr, "signalfd: %s\n", std::strerror(signals.Error()));
        return kFailed;
    }
    TerminalHost host;
    host.quiet = o.quiet;
    host.endSignalFd = signals.Fd();
    // Puts the link's messages behind a descriptor, so that one poll can wait for the device, a
    // signal and the keyboard together.
    PipeReplySink sink;
    if (sink.Error() != 0) {
        std::fprintf(stderr, "pipe2: %s\n", std::strerror(sink.Error()));
        return kFailed;
    }
    // Declared after the host and the sink it is built on: locals are destroyed in reverse order,
    // so both outlive the session.
    StationSession session(host, sink);
    if (!session.LoadSettings()) return kFailed;
    if (session.MadeDefaults()) session.StoreSettings();  // first use: the file is made now
    host.Watch(session);
    session.SetPowerFormula(o.power);
    // The box height and the test's time are zero unless the type is dj or rj-time, since
    // ParseMeasure refuses them with any other type.
    session.SetJumpType(o.type.value_or(JumpType::kCmj), o.dropCm, o.seconds);
    session.SetTestingSession(o.testingSession);
    // Rebound jumps: a flight that long is the athlete stepping off.
    session.SetFlightLimits(MeasurementController::kDefaultFlightLimitUs / 1e6,
                            MeasurementController::kReboundFlightLimitUs / 1e6);
    CliLibrary library;
    session.SetIndex(library.Open(o.library, session.DataFolder(), o.serverWait));
    const MeasurementSettings& s = session.Settings();
    // A subject the library knows: its name and weight unless given. Without
    // --subject it is the settings' subject: a run that names no one
    // measures that athlete as the library knows them, never renaming them.
    CliLibrary::Known known;
    if (!o.hasName || !o.hasWeight) {
        library.Athlete(o.hasSubject ? o.subject : s.subjectNumber, known);
    }
    // Another number than the settings' names someone else: without --name
    // the series would carry the settings' athlete's name and weight.
    if (o.hasSubject && !o.hasName && !known.found && o.subject != s.subjectNumber) {
        // An athlete not found means one of two things. A library that was read and lacks the
        // number makes it a usage error; one that could not be read gives a warning and the run
        // goes on. With subject 3 in the settings, "--subject 7" then measures under number 7 with
        // the settings' name.
        if (known.read) {
            return UsageError("measure",
                              "--subject " + std::to_string(o.subject) +
                                  ": the library has no athlete of that number; give --name");
        }
        std::fprintf(stderr, "%s\n",
                     TerminalHost::ForTerminal(
                         TextCatalog::Arg(Tr("Cli",
                                             "ライブラリを読めないため、番号 %1 "
                                             "を設定ファイルの名前と体重で計測します。"),
                                          std::to_string(o.subject)))
                         .c_str());
    }
    if (!o.testingSession.empty()) {
        // A session the library does not hold ends the run. One that could not be looked up is
        // recorded as given after a warning, so a library out of reach does not stop the
        // measuring.
        const CliLibrary::Holds holds = library.Session(o.testingSession);
        if (holds == CliLibrary::Holds::kNo) {
            return UsageError(
                "measure", "--session " + o.testingSession + ": the library has no such session");
        }
        if (holds == CliLibrary::Holds::kUnread) {
            std::fprintf(stderr, "%s\n",
                         TerminalHost::ForTerminal(
                             TextCatalog::Arg(Tr("Cli",
                                                 "ライブラリを読めないため、テストのセッション %1 "
                                                 "を確かめずに記録します。"),
                                              o.testingSession))
                             .c_str());
        }
    }
    // Jumps left by a run that ended without writing its file are moved aside here, before a new
    // series goes to the journal. It follows the last usage error, so a mistyped option leaves
    // them where they were.
    if (!TakeJournal(session)) return kFailed;
    MeasurementController& controller = session.Controller();
    const ResultSet& series = session.Series();

    // The options answer the conditions dialog for this run only (nothing
    // is stored): the port given or found, the series' size.
    uint8_t port = static_cast<uint8_t>(o.port);
    uint32_t baud = s.baudRate;
    if (!o.hasPort) {
        // The search has a link of its own, and the scope ends it before the controller opens the
        // port. FindDevice fills `port` and `baud`; with --port the baud rate stays that of the
        // settings.
        CPulsewrightLib searchLink;
        if (!FindDevice(s, searchLink, port, baud)) return kFailed;
    }
    // Later lines win: first the settings as they are, then what the library knows, then the
    // options. If the library has 62 kg and next trial 4, "--weight 64" gives 64 kg, the library's
    // name and trial 4. It captures locals by reference, so it must not be called after Measure
    // returns.
    host.conditions = [&](MeasurementSettings& copy) {
        copy.portNumber = port;
        copy.baudRate = baud;
        if (o.hasJumps) copy.jumpsPerSet = o.jumps;
        if (o.hasUnweight) copy.unweightCancelMs = o.unweight;
        if (o.hasSubject) copy.subjectNumber = o.subject;
        if (known.found) {
            copy.subjectName = known.name;
            copy.personName = known.person;
            copy.subjectWeightKg = known.weightKg;
            if (!o.hasTrial) copy.trialNumber = known.nextTrial;
        }
        // Both forms of the name are replaced together, or the library's whole name would stay
        // beside the name given here.
        if (o.hasName) {
            copy.subjectName = o.name;
            copy.personName = o.person;
        }
        if (o.hasWeight) copy.subjectWeightKg = o.weightKg;
        if (o.hasTrial) copy.trialNumber = o.trial;
    };
    // Success is read from the controller's state afterwards: first whether the link is open, then
    // whether the series was refused.
    controller.OnConditions();
    if (!controller.LinkOpen()) return kFailed;
    if (!o.quiet) {
        std::fprintf(stderr, "COM%d: %s\n", static_cast<int>(s.portNumber),
                     LowLatency::Describe(controller.LinkLowLatency()).c_str());
    }
    // Its refusal was shown: a series that could never be loaded is not measured.
    if (controller.SeriesRefused()) return kFailed;

    // Taken after the conditions were answered, since --jumps takes effect there.
    const uint32_t total = s.BoundedJumpsPerSet();
    // The number of jumps already on stdout. The print functions count jumps from 1, so the next
    // one to print is printed + 1.
    uint32_t printed = 0;
    bool stdinOpen = true;
    // Names the jump to come: with 3 of 10 stored it says 4 / 10. The keys are explained only to a
    // user who has to press them, not with --auto.
    auto prompt = [&] {
        const std::string next =
            TextCatalog::Arg(TextCatalog::Arg(Tr("Cli", "次計測 %1 / %2"),
                                              std::to_string(series.GetJumpCount() + 1)),
                             std::to_string(total));
        std::fprintf(
            stderr, "%s\n",
            TerminalHost::ForTerminal(
                o.automatic
                    ? next
                    : next + Tr("Cli", ": Enter で計測、r Enter でやり直し、q Enter で終了"))
                .c_str());
    };
    auto complete = [&] { return controller.SeriesComplete(); };
    // Unattended, an armed device that says nothing for this long ends the
    // run: a STAR no one answers must not wait for ever.
    using Clock = std::chrono::steady_clock;
    const auto silenceLimit = std::chrono::seconds(o.giveUpSeconds);
    // Renewed at each arming and each message, so the limit measures silence and not the length of
    // the run. The steady clock keeps a change of the system time from ending it.
    Clock::time_point lastHeard = Clock::now();
    // True when the controller really reached kStarted. The --auto callers end the run on false;
    // after a typed line the result is ignored and the user can try again. The time is taken after
    // OnNext, so that the arming itself does not count as silence.
    auto arm = [&] {
        if (o.automatic) prompt();
        controller.OnNext();
        lastHeard = Clock::now();
        return controller.State() == ControllerState::kStarted;
    };
    // The two states in which the device owes an answer. In any other the silence limit does not
    // apply.
    auto armed = [&] {
        return controller.State() == ControllerState::kStarted ||
               controller.State() == ControllerState::kCapturing;
    };
    // Ends the run with what was measured: 0 when complete or ended by the
    // user and written, 1 otherwise.
    auto finish = [&](bool ok) { return WriteOut(o, session) && ok ? kOk : kFailed; };
    if (o.automatic) {
        if (!arm()) return finish(true);
    } else {
        prompt();
    }
    while (true) {
        // Built anew each round because stdin may have ended: poll skips a descriptor of -1 and
        // leaves its revents at zero. An input at its end would otherwise wake the loop without
        // pause.
        pollfd fds[3] = {{sink.Fd(), POLLIN, 0},
                         {signals.Fd(), POLLIN, 0},
                         {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        // Without a limit, poll waits until something happens; an attended user may take any time
        // before the next Enter.
        int wait = -1;
        if (o.automatic && armed()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                lastHeard + silenceLimit - Clock::now());
            // The cast drops the fraction of a millisecond, so one is added: with 0.4 ms left poll
            // waits 1 ms instead of returning at once again and again. The max keeps a limit
            // already passed from turning negative, which poll takes as no limit.
            wait = static_cast<int>(std::max<int64_t>(left.count(), 0) + 1);
        }
        // The session's clock (a timed test's own end) while it wants ticks.
        if (session.WantsTicks()) {
            // A negative wait means for ever and cannot go through min: min(-1, kTickMs) would
            // stay -1 and no tick would come.
            wait = wait < 0 ? StationSession::kTickMs : std::min(wait, StationSession::kTickMs);
        }
        const int ready = ::poll(fds, 3, wait);
        // An interrupted poll is no failure. The revents are still the zeros set above, so the
        // round goes on without a signal or a line to read.
        if (ready < 0 && errno != EINTR) return finish(false);
        // A poll that timed out does not prove silence, as a tick ends it too. The clock is
        // therefore asked again: with ticks on, poll may return 0 many times before the 60 s are
        // over.
        if (ready == 0 && o.automatic && armed() && Clock::now() - lastHeard >= silenceLimit) {
            std::fprintf(
                stderr, "%s\n",
                TerminalHost::ForTerminal(
                    TextCatalog::Arg(Tr("Cli", "装置から %1 秒応答がないため、計測を終えます。"),
                                     std::to_string(o.giveUpSeconds)))
                    .c_str());
            return finish(false);
        }
        if (fds[1].revents & POLLIN) {
            // Zero means that no signal was there to take, and the run goes on. A real one ends it
            // with status 1 even when the file was written.
            if (int sig = signals.Take(); sig != 0) {
                std::fprintf(stderr, "%s\n", strsignal(sig));
                return finish(false);
            }
        }
        LinkMessage message;
        // Takes all that is waiting, since one wake-up may stand for several messages. Each is
        // handled before the next is taken, so a link that fails ends the run with the jumps
        // stored up to then.
        while (sink.Take(message)) {
            lastHeard = Clock::now();
            session.OnReport(message);
            if (!controller.LinkOpen())
                return finish(false);  // the link failed: keep what was measured
        }
        // Follows the messages, so that a report already received is handled before the session
        // looks at its clock.
        session.Tick();
        const uint32_t jumps = series.GetJumpCount();
        // A round may bring no jump or several. The lines of one jump stay together with the data
        // line first, since the \"!\" lines belong to the data line above them.
        for (; printed < jumps; ++printed) {
            PrintDataLine(series, printed + 1);
            PrintReboundLine(series, printed + 1);
            PrintDropLine(series, printed + 1);
            PrintPowerLine(series, printed + 1, session.Document().Power());
        }
        // The count can also fall. With 5 printed and 4 left, `printed` goes back to 4, so that
        // the new fifth jump is printed as well.
        if (printed > jumps) printed = jumps;
        // A reader that went away (| head) ends the run; the file is written.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "stdout: %s\n", std::strerror(errno));
            return finish(false);
        }
        // An attended user is still at the prompt and can press Enter again; with --auto no one
        // would.
        if (controller.StartRefused() && o.automatic) return finish(false);
        // Stands after the printing, so the last jump's lines come before the statistics, and
        // ahead of the arming below, so a complete series is not armed again.
        if (complete()) {
            PrintStatistics(series);
            PrintPowerStatistics(series, session.Document().Power());
            PrintBosco(series);
            return finish(true);
        }
        // Unattended, a device time-out ends the run with what was measured.
        if (o.automatic && controller.TimedOut()) return finish(false);
        // Waits for kPrepared, so that a capture still running is not started over.
        if (o.automatic && controller.State() == ControllerState::kPrepared) {
            if (!arm()) return finish(true);
        }
        // A flight given up (an unweighting, a flight above the limit) sends
        // nothing: the device is still capturing and the series waits for
        // its next take-off; a STAR now would begin a new capture under a
        // take-off already on its way. A device that stays silent ends the
        // run by the give-up time.
        if (fds[2].revents & (POLLERR | POLLNVAL)) return finish(false);
        // A closed pipe may show POLLHUP without POLLIN, so both lead to the read, where ReadLine
        // reports the end of the input.
        if (stdinOpen && (fds[2].revents & (POLLIN | POLLHUP))) {
            std::string line;
            if (!TerminalHost::ReadLine(line)) {
                stdinOpen = false;
                // With no input left an attended user cannot arm another jump, so the run ends as
                // with "q". With --auto it goes on without stdin, as when started with /dev/null
                // for input.
                if (!o.automatic) return finish(true);
                continue;
            }
            if (line == "q") return finish(true);
            if (line == "r") {
                controller.OnRedo();
                // Done at once, without waiting for the check in the next round: the repeated jump
                // might be stored before it. The count would be back at 5 with 5 printed, and the
                // new fifth jump would not be shown.
                printed = std::min(printed, series.GetJumpCount());
            } else {
                // Any other line arms the next jump, the empty one of a plain Enter included.
                arm();
            }
            // With --auto the prompt comes from `arm`, and here it would appear twice.
            if (!o.automatic) prompt();
        }
    }
}

}  // namespace brumo::cli
