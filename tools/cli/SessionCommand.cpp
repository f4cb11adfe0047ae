// SPDX-License-Identifier: GPL-3.0-or-later
// `brumotimer-cli session ...`: a testing day's sessions in the library.
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/JumpType.h"
#include "exports/SpreadsheetFile.h"
#include "library/SessionDay.h"
#include "library/TestingSessions.h"
#include "platform/NumberText.h"
#include "platform/TextCatalog.h"
#include "reports/PdfReport.h"
#include "reports/SessionReport.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/LibraryReader.h"
#include "tools/cli/OffscreenGui.h"
#include "tools/cli/SessionRun.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Turns a `session` command line into a TestingSession and a SessionRunOptions, then carries out
// one command on the athlete library. The shape of the command line is checked first, so a usage
// error comes back before an application object or a library exists. `run` leaves early and hands
// both structures to SessionRun, which opens the library by its own route. The other commands
// share one LibraryReader: `start` writes a session and prints its id, `list` prints the sessions,
// and `show`, `report` and `export` look their ID up in that same list and work from the entry
// found. Results go to stdout and failures to stderr.
const char kSessionHelp[] =
    "Usage: brumotimer-cli session [--library PATH|URI] [--server-wait S] COMMAND ...\n"
    "A testing day's sessions in the athlete library (where --library says, as\n"
    "for brumotimer-cli library): a day, the group tested or a list of numbers,\n"
    "the jump type, the series' size and notes; every series measured in one\n"
    "belongs to it.\n"
    "  start --group NAME|--subjects N,... [--date D] [--type T] [--jumps N] [--notes TEXT]\n"
    "                                 keeps a new session and prints its id; the\n"
    "                                 date D (YYYY-MM-DD) is today's, the type T cmj\n"
    "                                 (cmj, sj, cmj-arms, dj, rj, rj-time), 3 jumps\n"
    "                                 a series\n"
    "  list                           every session, newest first: id, date, group\n"
    "                                 or numbers, type, jumps, notes (tab-separated)\n"
    "  show ID                        the session's leaderboard, in the roster's\n"
    "                                 order: subject, name, jumps, best, mean, rank,\n"
    "                                 change against the athlete's baseline, and\n"
    "                                 \"below\" when the change is beyond the smallest\n"
    "                                 worthwhile change or the typical error (heights\n"
    "                                 in cm, the RJ index for rebound types; \"-\" for\n"
    "                                 none; tab-separated)\n"
    "  report ID --out OUT.pdf        the session's report: its athletes' table with\n"
    "                                 the flags in words and a chart of the day's bests\n"
    "  export ID --out OUT.csv|OUT.xlsx [--power NAME]\n"
    "                                 the session's series as a spreadsheet, as\n"
    "                                 brumotimer-cli export writes result files\n"
    "  run --group NAME|--subjects N,...|ID [--date D] [--type T] [--jumps N] [--notes TEXT] [--port N] [--auto] [--quiet] [--folder DIR]\n"
    "                                 runs a testing day on the station's device as\n"
    "                                 the window does: a new session (its id printed\n"
    "                                 first) or the one of ID; the athletes in the\n"
    "                                 roster's order, each athlete's series saved to\n"
    "                                 DIR (default: the window's result folder) as\n"
    "                                 the operator moves on. One line each: Enter\n"
    "                                 arms the next jump, r redoes the last one, n\n"
    "                                 and p go to the next and previous athlete, a\n"
    "                                 marks the athlete on the mat absent, g N goes\n"
    "                                 to athlete N, q (or the end of input) ends the\n"
    "                                 day. Lines are read between jumps. Prints\n"
    "                                 \"!athlete,N,TRIAL\" as each athlete's series\n"
    "                                 begins, each jump's data line, and at the end\n"
    "                                 the board as show prints it. --auto arms every\n"
    "                                 jump by itself. Uses the station's own library\n"
    "                                 (a club's copy)\n";

// Splits the text at its commas and parses each piece as 1 to 0xFFFFFFFF. With "12,7" the first
// piece ends at 2, `from` becomes 3, the second ends at the text's end and `from` becomes 5, past
// the size of 4, which stops the loop. Order and duplicates are kept. The piece that fails is
// pushed too, so a caller must look at `ok` before using the list.
std::vector<uint32_t> Numbers(const std::string& text, bool& ok) {
    std::vector<uint32_t> numbers;
    // An empty text is refused here, so the loop below isn't entered for it.
    ok = !text.empty();
    size_t from = 0;
    // The test is `<=` so that the empty piece after a trailing comma still goes to ParseNumber:
    // "12," leaves `from` at 3, equal to the size, and the loop takes one more turn.
    while (ok && from <= text.size()) {
        size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        uint32_t n = 0;
        ok = ParseNumber(text.substr(from, comma - from), 1, 0xFFFFFFFFu, n);
        numbers.push_back(n);
        from = comma + 1;
    }
    return numbers;
}

}  // namespace

// Option values are checked whatever the command is, so `list --jumps 0` is a usage error as well.
// What each command needs beyond that is tested further down, once all options are in.
int Session(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv,
                   {"--library", "--server-wait", "--group", "--subjects", "--date", "--type",
                    "--jumps", "--notes", "--out", "--power", "--port", "--folder"},
                   {"--auto", "--quiet"}, args, error)) {
        return UsageError("session", error);
    }
    // Help is answered before the check for a COMMAND, so `session --help` works by itself. The
    // comma expression prints the text and then yields kOk.
    if (args.help) return std::fputs(kSessionHelp, stdout), kOk;
    if (args.positional.empty()) return UsageError("session", "expected a COMMAND");
    const std::string command = args.positional[0];
    TestingSession session;
    // Defaults go in before the options are read, which then overwrite just what was given. The
    // day is ISO text, the same form that --date takes.
    session.day = QDate::currentDate().toString(Qt::ISODate);
    session.seriesSize = 3;
    std::chrono::milliseconds wait{0};
    std::string out;
    PowerFormula formula = PowerFormula::kNone;
    SessionRunOptions run;
    for (const std::string& flag : args.flags) {
        // The old value is or-ed in because each turn sees one flag: with `--auto --quiet` the
        // second turn compares "--quiet" with "--auto", and a plain assignment would switch
        // automatic off again.
        run.automatic = run.automatic || flag == "--auto";
        run.quiet = run.quiet || flag == "--quiet";
    }
    for (const auto& [name, value] : args.values) {
        if (name == "--out") out = value;
        if (name == "--library") run.library = value;
        if (name == "--folder") run.folder = value;
        if (name == "--port") {
            // Kept apart from the number so that SessionRun can tell a given port from none and
            // search for the device in the second case.
            run.hasPort = true;
            if (!ParseNumber(value, 1, 255, run.port))
                return UsageError("session", "--port: expected 1..255, got " + value);
        }
        if (name == "--power" && !ParsePower(value, formula, error))
            return UsageError("session", error);
        if (name == "--group") session.group = QString::fromStdString(value);
        if (name == "--notes") session.notes = QString::fromStdString(value);
        if (name == "--date") {
            // The parse serves as a check: it refuses wrong forms and days that don't exist, such
            // as 2023-02-30. The text itself is what gets stored.
            if (!QDate::fromString(QString::fromStdString(value), Qt::ISODate).isValid()) {
                return UsageError("session", "--date: expected YYYY-MM-DD, got " + value);
            }
            session.day = QString::fromStdString(value);
        }
        if (name == "--type") {
            const std::optional<JumpType> type = JumpTypes::Parse(value);
            if (!type)
                return UsageError("session",
                                  "--type: expected cmj, sj, cmj-arms, dj, rj or rj-time");
            session.type = *type;
        }
        if (name == "--jumps" && !ParseNumber(value, 1, 10000, session.seriesSize)) {
            return UsageError("session", "--jumps: expected 1..10000, got " + value);
        }
        if (name == "--subjects") {
            bool ok = false;
            session.numbers = Numbers(value, ok);
            if (!ok)
                return UsageError("session", "--subjects: expected numbers N,N,..., got " + value);
        }
        if (name == "--server-wait" && !ParseWait(value, wait)) {
            return UsageError("session", kWaitExpected + value);
        }
    }
    // These run options matter to `run`; the other commands pass `args` whole to
    // LibraryReader::Open.
    run.wait = wait;
    if (command == "run") {
        // A new session from --group or --subjects, or the one of ID reopened.
        const bool listed = !session.group.isEmpty() || !session.numbers.empty();
        // A second positional is an ID, and exactly one way of naming the session may be used.
        // `run` alone gives false == false and `run ID --group A` gives true == true, so both are
        // refused; the last test refuses --group together with --subjects. An empty --group value
        // counts as not given.
        if (args.positional.size() > 2 || listed == (args.positional.size() == 2) ||
            (!session.group.isEmpty() && !session.numbers.empty())) {
            return UsageError("session",
                              "run: expected one of --group NAME, --subjects N,N,... or an ID");
        }
        // With an id set, SessionRun replaces the whole session by the stored one, so --date,
        // --type, --jumps and --notes have no effect beside an ID.
        if (args.positional.size() == 2) session.id = QString::fromStdString(args.positional[1]);
        // Held in a local so that the application object lives until SessionRun has returned.
        const std::unique_ptr<QCoreApplication> app = OffscreenGui::StartCore();
        return SessionRun(session, run);
    }
    // The commands that work on one existing session and so need an ID.
    const bool aSession = command == "show" || command == "report" || command == "export";
    if (command != "start" && command != "list" && !aSession) {
        return UsageError("session", "unknown command " + command);
    }
    // Equal answers mean that both or neither were given: with neither it is true == true, with
    // both false == false. One of the two must be there, and not the other.
    if (command == "start" && session.group.isEmpty() == session.numbers.empty()) {
        return UsageError("session", "start: expected one of --group NAME, --subjects N,N,...");
    }
    // The command itself is the first positional, so two of them mean one ID. `show` without an ID
    // and `list` with an extra word both fail here.
    if (aSession != (args.positional.size() == 2) || args.positional.size() > 2) {
        return UsageError("session",
                          aSession ? command + ": expected one ID" : command + ": takes no more");
    }
    // Checked before the library is opened, so a forgotten --out costs no wait for a server.
    if ((command == "report" || command == "export") && out.empty()) {
        return UsageError("session", command + ": expected --out FILE");
    }
    // A report draws (fonts, no display); the rest needs the SQL drivers only.
    std::unique_ptr<QCoreApplication> app;
    if (command == "report") {
        app = OffscreenGui::Start();
    } else {
        app = OffscreenGui::StartCore();
    }
    // Declared after `app`, so it is destroyed first, while the application object still exists.
    // `library` and `sessions` below depend on it and must not outlive it.
    LibraryReader opened;
    // Just `start` may create a library; for the reading commands a missing one must not be made
    // by looking at it.
    if (!opened.Open(args, command == "start" ? AthleteLibrary::Create::kYes
                                              : AthleteLibrary::Create::kNo)) {
        return kFailed;
    }
    AthleteLibrary& library = opened.Reader();
    TestingSessions sessions(library);
    QString failure;
    if (command == "start") {
        // A session is the server's when there is one, never the local copy's in its place.
        if (opened.FellBack()) return kFailed;
        if (!sessions.Start(session, failure)) return LibraryReader::Said(failure), kFailed;
        // The id was empty until Start filled it in. It is the sole line on stdout, so a script
        // can capture it and pass it to `show` or `run`.
        std::printf("%s\n", session.id.toStdString().c_str());
        return kOk;
    }
    // List adds a line here for what it refuses. These lines go to stderr, which leaves the
    // tab-separated rows on stdout readable by programs.
    QStringList refused;
    auto sayRefused = [&refused] {
        for (const QString& line : refused) {
            std::fprintf(stderr, "brumotimer-cli: %s\n",
                         TerminalHost::ForTerminal(line.toStdString()).c_str());
        }
    };
    if (command == "list") {
        const std::vector<TestingSession> all = sessions.List(failure, &refused);
        // Said both reports a failure and tells whether there was one, so an empty `failure` lets
        // the command go on.
        if (LibraryReader::Said(failure)) return kFailed;
        sayRefused();
        for (const TestingSession& s : all) {
            std::printf("%s\t%s\t%s\t%s\t%u\t%s\n", s.id.toStdString().c_str(),
                        s.day.toStdString().c_str(), s.Listed().toStdString().c_str(),
                        std::string(JumpTypes::Code(s.type)).c_str(), s.seriesSize,
                        s.notes.toStdString().c_str());
        }
        return opened.Status(kOk);
    }
    const QString id = QString::fromStdString(args.positional[1]);
    // `found` points into this vector and is used down to the last line, so the vector must stay
    // alive and unchanged.
    const std::vector<TestingSession> all = sessions.List(failure, &refused);
    if (LibraryReader::Said(failure)) return kFailed;
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const TestingSession& s) { return s.id == id; });
    if (found == all.end()) {
        // When entries were refused, the ID may belong to one of them, so "no such session" could
        // be untrue. The refusals are shown instead. They aren't mentioned when the ID is found.
        if (!refused.isEmpty()) {
            sayRefused();
            return kFailed;
        }
        std::fprintf(stderr, "brumotimer-cli: %s\n",
                     QString::fromStdString(Tr("Cli", "テストのセッション %1 はありません。"))
                         .arg(id)
                         .toStdString()
                         .c_str());
        return kFailed;
    }
    std::vector<BoardEntry> entries;
    // This runs for `export` too, although the board isn't used there: an export also fails when
    // the session's entries can't be read.
    if (!SessionDay::Entries(library, *found, entries, failure))
        return LibraryReader::Said(failure), kFailed;
    const std::vector<BoardRow> board = SessionBoard::Of(entries);
    if (command == "report") {
        SessionReport report(*found, board);
        std::string why;
        // Write calls back for the pages, and the lambda holds `report` by reference; that is
        // sound because `report` outlives the call.
        if (!PdfReport::Write(
                out, report.PageCount(), [&](QPainter& p, int page) { report.Paint(p, page); },
                found->day + QStringLiteral(" ") + found->group, why)) {
            std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(why).c_str());
            return kFailed;
        }
        std::printf("%s\n", out.c_str());
        return opened.Status(kOk);
    }
    if (command == "export") {
        std::vector<ExportSeries> all;
        // Read's result is a temporary of this loop, so each series can be moved out of it instead
        // of copied.
        for (TestingSessions::ReadSeries& r : sessions.Read(id, failure)) {
            all.push_back(ExportSeries{std::move(r.series), r.source});
        }
        // Tested after the loop and before the file is written, so a read that fails part way
        // leaves no spreadsheet with some of the series missing.
        if (LibraryReader::Said(failure)) return kFailed;
        std::string path = out, why;
        const SpreadsheetFile::Format as =
            SpreadsheetFile::ForName(path, SpreadsheetFile::Format::kXlsx);
        if (!SpreadsheetFile::Write(path, as, all, formula, QLocale::system(), why)) {
            std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(why).c_str());
            return kFailed;
        }
        std::printf("%s\n", path.c_str());
        return opened.Status(kOk);
    }
    // Only `show` gets this far, as the commands before it have all returned. The type decides
    // whether the values are printed as heights or as RJ indices.
    PrintBoard(board, JumpTypes::Rebound(found->type));
    return opened.Status(kOk);
}

}  // namespace brumo::cli
