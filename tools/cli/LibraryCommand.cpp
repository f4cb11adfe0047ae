// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli library: the athlete library from the terminal — its
// athletes, one athlete's history, and result files imported into it.
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "library/AthleteLibrary.h"
#include "library/LibraryImport.h"
#include "library/LibraryLocation.h"
#include "library/LibraryOutbox.h"
#include "library/LibrarySchema.h"
#include "library/LibraryTime.h"
#include "library/LibraryUpkeep.h"
#include "library/NameSearch.h"
#include "library/ServerWatch.h"
#include "library/StationLibrary.h"
#include "platform/TextCatalog.h"
#include "session/CBrumoTimerQvDoc.h"
#include "tools/cli/CliArgs.h"
#include "tools/cli/CliSeries.h"
#include "tools/cli/Commands.h"
#include "tools/cli/GroupCommand.h"
#include "tools/cli/LibraryChart.h"
#include "tools/cli/LibraryReader.h"
#include "tools/cli/OffscreenGui.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {
namespace {

// Runs the commands that read, change and carry the athlete library. Library() checks the options
// before a library is opened. Then setup-server goes straight to its URI, and the rest share one
// LibraryReader: Reader() gives the club's server or, when that does not answer, the local copy;
// Station().Local() is the station's own. FellBack() is asked after Reader(), since it tells how
// that call went: changes to athletes and groups stop there, while reads go on and Status()
// adjusts the exit status. Merge and import write locally and then send what waits.
const char kLibraryHelp[] =
    "Usage: brumotimer-cli library [--library PATH|URI] [--server-wait S] COMMAND ...\n"
    "The athlete library: every saved, recovered or imported series. PATH is\n"
    "the library file (default: $BRUMO_LIBRARY, else library.sqlite in the data\n"
    "folder); a postgresql://[user@][host][:port][/database] URI is a club's\n"
    "shared server (parts left out from the PG* environment; no password in it:\n"
    "~/.pgpass, ?passfile=PATH or the server's peer authentication). With a\n"
    "server, series are kept in the local library.sqlite and sent; athletes and\n"
    "history read the server (the local copy when it does not answer: said, and\n"
    "status 3 in place of 0; settle and --reading then change nothing).\n"
    "--server-wait S (0.1..600 s; default the profile's ServerWaitSeconds, else\n"
    "1) bounds the wait for the server: a command's reads together, each batch\n"
    "of a send; what a send did not finish stays queued.\n"
    "  athletes [--search TEXT]       subject number, name, latest weight, series,\n"
    "                                 last series (tab-separated); TEXT finds a\n"
    "                                 name or reading as the history window does\n"
    "                                 (case, accents, punctuation, kana and width\n"
    "                                 do not count)\n"
    "  athletes --reading N TEXT      how athlete N's name is said (kana, a\n"
    "                                 nickname), found by the search; \"\" clears\n"
    "  history --subject N [--format text|csv|json]\n"
    "                                 one line per series, newest first: date,\n"
    "                                 trial, jumps, mean and best height (cm), weight;\n"
    "                                 csv is UTF-8 with a header row, json one object\n"
    "                                 per series; dates are YYYY-MM-DD\n"
    "  export FILE                    a copy of the library to carry to another\n"
    "                                 station (never over a file)\n"
    "  merge FILE                     another station's library into this one, each\n"
    "                                 series once; a number that is another athlete\n"
    "                                 here is listed and left out (status 1)\n"
    "  check                          what SQLite's integrity check finds wrong in\n"
    "                                 the library file (\"integrity\", its words);\n"
    "                                 with a club's server: every series of the local\n"
    "                                 copy on the server or waiting (\"not-on-server\",\n"
    "                                 subject, start); every recorded result file: still there "
    "and\n"
    "                                 unchanged; a series recorded more than once\n"
    "                                 (\"duplicate\", subject, start, trial, records);\n"
    "                                 status 1 when any is found\n"
    "  import DIR...                  every result file below the folders; a series\n"
    "                                 already there is not counted again; files that\n"
    "                                 do not load are listed and skipped\n"
    "  chart --subject N [--versus M] --png OUT.png [--size WIDTHxHEIGHT]\n"
    "                                 the athlete's trend as the history window\n"
    "                                 draws it (best and mean height per series,\n"
    "                                 spread, trend in cm per month); needs no\n"
    "                                 display server\n"
    "  setup-server URI               as the database's owner: creates the club's\n"
    "                                 library on the server or brings it to this\n"
    "                                 version (stations never change it), folds\n"
    "                                 the series it holds twice, and prints the SQL\n"
    "                                 for two roles: brumo_station (reads, adds\n"
    "                                 series and athletes, keeps the latest weight)\n"
    "                                 and brumo_coach (also renames and settles)\n"
    "  conflicts                      series kept apart on the server: their number's\n"
    "                                 athlete has another name (number, the athlete's\n"
    "                                 name, the series' name, start, station)\n"
    "  settle N --keep NAME | --renumber M\n"
    "                                 a coach's decision: athlete N is NAME and the\n"
    "                                 series kept apart are theirs; or those series\n"
    "                                 are athlete M's (a number of another athlete is\n"
    "                                 refused)\n"
    "  sync                           sends the series that wait for the server:\n"
    "                                 prints sent and still waiting (status 1 while\n"
    "                                 any wait)\n";

// The whole help: the commands above and the groups'.
std::string LibraryHelp() {
    return std::string(kLibraryHelp) + kGroupHelp;
}

// A message about one subject number ("番号 %1 …") on stderr.
void SaySubject(const std::string& text, uint32_t subject) {
    std::fprintf(
        stderr, "%s\n",
        TerminalHost::ForTerminal(TextCatalog::Arg(text, std::to_string(subject))).c_str());
}

// Callers use the result as "there was an error": an empty text passes without a word and gives
// false.
bool Said(const QString& error) {
    return LibraryReader::Said(error);
}

// What waits for the server is sent, each batch within `wait`; true when
// nothing waits.
bool Sync(const StationLibrary& library, bool quiet, std::chrono::milliseconds wait) {
    // A library without a server has nothing to send, which counts as done, so import and merge
    // need not ask before they call this.
    if (!library.IsShared()) return true;
    ServerWatch watch(wait, ServerWatch::Kind::kEachStep);
    const LibrarySync::Outcome o = library.Sync(!quiet, &watch);
    Said(o.error);
    // Name conflicts are told but do not make the result false; only series that still wait do.
    for (const NameConflict& c : o.conflicts) Said(LibrarySync::Said(c));
    // Merge and import pass quiet, because they print counts of their own on stdout and a second
    // line would confuse whoever reads them.
    if (!quiet) std::printf("%d\t%d\n", o.sent, o.waiting);
    if (o.waiting > 0) {
        std::fprintf(stderr, "%d series wait for the server\n", o.waiting);
    }
    return o.waiting == 0;
}

// An unknown subject is said, as `report` says it.
bool Known(const AthleteLibrary& library, uint32_t subject) {
    // Athlete() fills a row and the next trial, but only its answer matters here.
    AthleteRow row;
    uint32_t next = 0;
    if (library.Athlete(subject, row, next)) return true;
    std::fprintf(stderr, "the library knows no subject %u\n", subject);
    return false;
}

int Athletes(AthleteLibrary& library, const QString& search) {
    QString error;
    // The whole list is read and then searched here, so --search makes the output shorter but not
    // the read.
    const std::vector<AthleteRow> rows = library.Athletes(error);
    if (Said(error)) return kFailed;
    for (const AthleteRow& r : rows) {
        if (!NameSearch::Finds(r, search)) continue;
        std::printf("%u\t%s\t%.2f\t%d\t%s\n", r.subjectNumber, r.name.toStdString().c_str(),
                    r.weightKg, r.seriesCount,
                    LibraryTime::Day(r.lastSeries).toStdString().c_str());
    }
    return kOk;
}

std::string Json(const QString& text) {
    std::string out = "\"";
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            // Backslash, u and four hex digits make six characters, and with the closing zero
            // seven bytes. Values below 0x20 never need more digits.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(u));
            out += esc;
        } else {
            out += QString(c).toStdString();
        }
    }
    return out + "\"";
}

int SetReading(AthleteLibrary& library, uint32_t subject, const std::string& reading) {
    // An unknown athlete is said here in plain words before the change is tried.
    if (!Known(library, subject)) return kFailed;
    QString error;
    if (!LibraryUpkeep(library).SetReading(subject, QString::fromStdString(reading), error)) {
        Said(error);
        return kFailed;
    }
    return kOk;
}

// Prints one athlete's series in the order the library gives them. The caller has checked the
// format, so whatever is neither csv nor json is text.
int History(AthleteLibrary& library, uint32_t subject, const std::string& format) {
    if (!Known(library, subject)) return kFailed;
    QString error;
    const std::vector<HistoryRow> rows = library.History(subject, error);
    if (Said(error)) return kFailed;
    // The header row is printed even when there are no series, so a reader of the CSV always finds
    // its columns.
    if (format == "csv") std::printf("date,trial,jumps,mean_height_cm,best_height_cm,weight_kg\n");
    if (format == "json") std::printf("[");
    bool first = true;
    for (const HistoryRow& r : rows) {
        const std::string date = LibraryTime::Day(r.startedAt).toStdString();
        if (format == "csv") {
            std::printf("%s,%u,%u,%.3f,%.3f,%.2f\n", date.c_str(), r.trialNumber, r.jumps,
                        r.meanHeightCm, r.bestHeightCm, r.weightKg);
        } else if (format == "json") {
            // The comma goes before each object except the first, so none is left hanging before
            // the bracket. mid(11) skips the ten characters of the date and the one after them:
            // "2024-05-01T09:30:00" leaves "09:30:00".
            std::printf(
                "%s\n{\"date\":%s,\"time\":%s,\"trial\":%u,\"jumps\":%u,"
                "\"mean_height_cm\":%.3f,\"best_height_cm\":%.3f,\"weight_kg\":%.2f,"
                "\"file\":%s}",
                first ? "" : ",", Json(LibraryTime::Day(r.startedAt)).c_str(),
                Json(r.startedAt.mid(11)).c_str(), r.trialNumber, r.jumps, r.meanHeightCm,
                r.bestHeightCm, r.weightKg, Json(r.filePath).c_str());
        } else {
            std::printf("%s\t%u\t%u\t%.3f\t%.3f\t%.2f\n", date.c_str(), r.trialNumber, r.jumps,
                        r.meanHeightCm, r.bestHeightCm, r.weightKg);
        }
        first = false;
    }
    // Without series the output is "[]" on one line; otherwise the bracket closes on a line of its
    // own.
    if (format == "json") std::printf("%s]\n", rows.empty() ? "" : "\n");
    return kOk;
}

// A club's station: its copy against the server — a series here that the
// server lacks and that does not wait in the outbox was lost on its way.
int CheckServer(LibraryReader& opened) {
    // Returns how many series are lost, 0 also for a station without a server, and -1 when the two
    // sides could not be compared. The caller must keep -1 apart from a count.
    StationLibrary& station = opened.Station();
    if (!station.IsShared()) return 0;
    AthleteLibrary& server = opened.Reader();
    // After a fall back the reader would be the local copy, and comparing that with itself would
    // find nothing lost.
    if (opened.FellBack()) return -1;
    QString error;
    QSet<QString> there, waiting;
    for (const LibraryOutbox::Held& h : LibraryOutbox(server).Keys(error)) there.insert(h.key);
    for (const QString& k : LibraryOutbox(station.Local()).Queued(error)) waiting.insert(k);
    if (Said(error)) return -1;
    int lost = 0;
    for (const LibraryOutbox::Held& h : LibraryOutbox(station.Local()).Keys(error)) {
        // Either place is enough. With A, B and C held here, A on the server and B waiting, only C
        // is printed and counted.
        if (there.contains(h.key) || waiting.contains(h.key)) continue;
        ++lost;
        std::printf("not-on-server\t%u\t%s\n", h.subject, h.startedAt.toStdString().c_str());
    }
    return Said(error) ? -1 : lost;
}

// Looks at the library file, then at the recorded result files, then for series recorded twice,
// and adds up what it finds. A step that cannot be read ends the check with kFailed, but lines
// already printed stay.
int Check(AthleteLibrary& library) {
    QString error;
    // The file itself first: what SQLite finds wrong in it.
    const QStringList broken = LibraryUpkeep(library).Integrity(error);
    if (Said(error)) return kFailed;
    for (const QString& line : broken) std::printf("integrity\t%s\n", line.toStdString().c_str());
    const std::vector<RecordedFile> files = LibraryUpkeep(library).Check(error);
    if (Said(error)) return kFailed;
    // The lines of the integrity check open the count, so a damaged library fails the command even
    // when its result files are in order.
    int problems = static_cast<int>(broken.size());
    for (const RecordedFile& f : files) {
        if (f.state == RecordedFile::kUnchanged) continue;
        ++problems;
        std::printf("%s\t%s\n", f.state == RecordedFile::kMissing ? "missing" : "changed",
                    f.path.toStdString().c_str());
    }
    // A measurement recorded more than once: its subject, start, trial and
    // how many records it has.
    const std::vector<SeriesFolding::Group> twice = LibraryUpkeep(library).Duplicates(error);
    if (Said(error)) return kFailed;
    for (const SeriesFolding::Group& g : twice) {
        // A group of one is a series recorded once and no problem.
        if (g.size() < 2) continue;
        // A group counts as one problem whatever its size: two integrity lines, one missing file
        // and a series with three records make 4.
        ++problems;
        std::printf("duplicate\t%u\t%s\t%u\t%zu\n", g.front().subject,
                    g.front().startedAt.toStdString().c_str(), g.front().trial, g.size());
    }
    // The summary goes to stderr, so stdout holds findings alone and stays empty when there are
    // none. The inner Arg fills in the number of files, the outer one the problems.
    std::fprintf(stderr, "%s\n",
                 TerminalHost::ForTerminal(
                     TextCatalog::Arg(
                         TextCatalog::Arg(Tr("Cli", "%1 件のうち %2 件がないか変わっています。"),
                                          std::to_string(files.size())),
                         std::to_string(problems)))
                     .c_str());
    return problems == 0 ? kOk : kFailed;
}

int Conflicts(AthleteLibrary& library) {
    QString error;
    const std::vector<ConflictRow> rows = LibraryUpkeep(library).Conflicts(error);
    if (Said(error)) return kFailed;
    for (const ConflictRow& c : rows) {
        std::printf("%u\t%s\t%s\t%s\t%s\n", c.subject, c.athleteName.toStdString().c_str(),
                    c.seriesName.toStdString().c_str(), c.startedAt.toStdString().c_str(),
                    c.station.toStdString().c_str());
    }
    // Conflicts are listed, not judged: the status is kOk whether or not there are any.
    return kOk;
}

// Exactly one of the two decisions is set, which Library() has made sure of: an empty keep or a
// renumber of 0 means that the other one was chosen.
int Settle(AthleteLibrary& library, uint32_t subject, const std::string& keep, uint32_t renumber) {
    if (!Known(library, subject)) return kFailed;
    int settled = 0;
    QString error;
    if (!LibraryUpkeep(library).Settle(subject, QString::fromStdString(keep), renumber, settled,
                                       error)) {
        Said(error);
        return kFailed;
    }
    // The number that Settle reports goes to stdout, 0 included.
    std::printf("%d\n", settled);
    return kOk;
}

int SetUpServer(const std::string& uri) {
    const QString location = QString::fromStdString(uri);
    int folded = 0;
    QString database, error;
    if (!LibrarySchema::SetUpServer(location, folded, database, error)) {
        Said(error);
        return kFailed;
    }
    // The SQL goes to stdout by itself and the sentence for people to stderr, so the output can be
    // saved or piped into a database client.
    std::fputs(LibrarySchema::ServerGrants(database).toStdString().c_str(), stdout);
    std::fprintf(
        stderr, "%s\n",
        TerminalHost::ForTerminal(
            TextCatalog::Arg(
                Tr("Cli",
                   "サーバーのライブラリは用意できています (二重の記録 %1 件をまとめました)。"),
                std::to_string(folded)))
            .c_str());
    return kOk;
}

int Import(AthleteLibrary& library, const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    std::string unreadable;
    // The folders are searched completely before the first file is imported, so one that cannot be
    // read stops the command with the library unchanged.
    if (!LibraryImport::ResultFiles(folders, files, unreadable)) {
        std::fprintf(stderr, "%s\n", unreadable.c_str());
        return kFailed;
    }
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const LibraryImport::Outcome o =
        LibraryImport::Run(library, files, [terminal](size_t done, size_t total) {
            // Progress is shown only on a terminal, every hundred files and at the last: 250 files
            // show 100, 200 and 250. The \r writes each over the one before, so a log file would
            // only collect noise.
            if (terminal && (done % 100 == 0 || done == total)) {
                std::fprintf(stderr, "\r%zu / %zu", done, total);
            }
            return true;
        });
    // Leaves the progress line, so that the messages below do not start on top of it.
    if (terminal) std::fputs("\n", stderr);
    // Refused files are listed before the run's own error is looked at, so they are told even when
    // the import broke off.
    for (const LibraryImport::Refused& r : o.refused) ReportLoadFailure(r.path, r.code, r.reason);
    if (Said(o.error)) return kFailed;
    std::fprintf(
        stderr, "%s\n",
        TerminalHost::ForTerminal(
            TextCatalog::Arg(
                TextCatalog::Arg(
                    TextCatalog::Arg(
                        Tr("Cli",
                           "取り込み: %1 件を追加、%2 件は登録済み、%3 件は読めませんでした。"),
                        std::to_string(o.added)),
                    std::to_string(o.known)),
                std::to_string(o.refused.size())))
            .c_str());
    // The same three counts as in the sentence above, for a program to read: added, already known,
    // refused. Refused files do not change the status, which stays kOk.
    std::printf("%zu\t%zu\t%zu\n", o.added, o.known, o.refused.size());
    return kOk;
}

}  // namespace

int Library(int argc, char** argv) {
    ParsedArgs args;
    std::string error;
    if (!ParseArgs(argc, argv,
                   {"--library", "--subject", "--format", "--versus", "--png", "--size", "--search",
                    "--reading", "--keep", "--renumber", "--server-wait"},
                   {}, args, error)) {
        return UsageError("library", error);
    }
    if (args.help) return std::fputs(LibraryHelp().c_str(), stdout), kOk;
    if (args.positional.empty()) return UsageError("library", "expected a COMMAND");
    const std::string command = args.positional[0];
    // 0 stands for "not given" in all four numbers; it cannot come from the command line, because
    // ParseNumber is called with 1 as the lowest value.
    uint32_t subject = 0, versus = 0, readingOf = 0, renumber = 0;
    std::string format = "text", png, search, keep;
    bool reading = false;
    int width = 1024, height = 480;
    for (const auto& [name, value] : args.values) {
        // The && keeps ParseNumber from running for other options, so a value is read as a number
        // only for the option it belongs to.
        if ((name == "--subject" && !ParseNumber(value, 1, 0xFFFFFFFFu, subject)) ||
            (name == "--versus" && !ParseNumber(value, 1, 0xFFFFFFFFu, versus)) ||
            (name == "--reading" && !ParseNumber(value, 1, 0xFFFFFFFFu, readingOf)) ||
            (name == "--renumber" && !ParseNumber(value, 1, 0xFFFFFFFFu, renumber))) {
            return UsageError("library", name + ": expected a subject number, got " + value);
        }
        if (name == "--size" && !ParseSize(value, width, height)) {
            return UsageError("library",
                              "--size: expected WIDTHxHEIGHT, 200..10000 each, got " + value);
        }
        // Read only to refuse a wrong value before anything is opened. The result is dropped: the
        // reader gets the arguments itself, and the commands ask it for the wait.
        std::chrono::milliseconds wait{0};
        if (name == "--server-wait" && !ParseWait(value, wait)) {
            return UsageError("library", kWaitExpected + value);
        }
        if (name == "--format") format = value;
        if (name == "--search") search = value;
        if (name == "--keep") keep = value;
        if (name == "--reading") reading = true;
        if (name == "--png") png = value;
    }
    if (format != "text" && format != "csv" && format != "json") {
        return UsageError("library", "--format: expected text, csv or json, got " + format);
    }
    if (command != "athletes" && command != "history" && command != "import" &&
        command != "check" && command != "export" && command != "merge" && command != "sync" &&
        command != "chart" && command != "setup-server" && command != "conflicts" &&
        command != "settle" && command != "group") {
        return UsageError("library", "unknown command " + command);
    }
    if ((command == "history" || command == "chart") && subject == 0) {
        return UsageError("library", command + ": expected --subject N");
    }
    if ((reading || !search.empty()) && command != "athletes") {
        return UsageError("library", "--search and --reading go with athletes");
    }
    // The number of words is checked, not the text, because an empty TEXT is a valid request: it
    // clears the reading.
    if (reading && args.positional.size() != 2) {
        return UsageError("library", "athletes --reading N: expected one TEXT");
    }
    if (command == "chart" && png.empty()) {
        return UsageError("library", "chart: expected --png OUT.png");
    }
    if ((command == "export" || command == "merge") && args.positional.size() != 2) {
        return UsageError("library", command + ": expected one FILE");
    }
    uint32_t settling = 0;
    // The word count is tested first, so positional[1] exists when it is read. The last comparison
    // is true when both decisions or neither were given: --keep alone gives false == true and
    // passes, while both give false == false and are refused.
    if (command == "settle" && (args.positional.size() != 2 ||
                                !ParseNumber(args.positional[1], 1, 0xFFFFFFFFu, settling) ||
                                keep.empty() == (renumber == 0))) {
        return UsageError("library", "settle: expected N and one of --keep NAME, --renumber M");
    }
    if (command == "setup-server" && args.positional.size() != 2) {
        return UsageError("library", "setup-server: expected one postgresql:// URI");
    }
    if (command == "import" && args.positional.size() < 2) {
        return UsageError("library", "import: expected one or more folders");
    }
    // The SQL drivers are plugins; a chart also needs fonts (no display).
    std::unique_ptr<QCoreApplication> app;
    if (command == "chart") {
        app = OffscreenGui::Start();
    } else {
        app = OffscreenGui::StartCore();
    }
    // Comes before the reader is opened: the server is the one named by the URI, and no library of
    // this station is needed or made.
    if (command == "setup-server") return SetUpServer(args.positional[1]);
    // Declared after the application object and so destroyed before it; the database drivers are
    // Qt plugins and should not outlive the application.
    LibraryReader opened;
    // These commands may start a new library, since they have series to put in it. The others ask
    // for an existing one, so a mistyped path does not leave an empty library behind.
    const bool writes = command == "import" || command == "merge" || command == "sync";
    if (!opened.Open(args, writes ? AthleteLibrary::Create::kYes : AthleteLibrary::Create::kNo))
        return kFailed;
    if (command == "group") {
        // Groups are the library's the command names: with a club's server,
        // the server's (a change never goes to the local copy in its place).
        const std::vector<std::string> words(args.positional.begin() + 1, args.positional.end());
        AthleteLibrary& reader = opened.Reader();
        // Listing may be answered by the local copy, with Status() telling so in the exit status;
        // the changes below may not.
        if (GroupReads(words)) return opened.Status(Group(reader, words));
        if (opened.FellBack()) return kFailed;
        return Group(reader, words);
    }
    if (reading || command == "settle") {
        // A change of the club's athletes is the server's to make, never
        // the local copy's in its place.
        AthleteLibrary& reader = opened.Reader();
        // Reader() has to come first: before it has tried the server there is no fall back to see.
        if (opened.FellBack()) return kFailed;
        return reading ? SetReading(reader, readingOf, args.positional[1])
                       : Settle(reader, settling, keep, renumber);
    }
    if (command == "conflicts") return opened.Status(Conflicts(opened.Reader()));
    StationLibrary& station = opened.Station();
    // From here on check, export, merge and import work on the station's own library, not on the
    // server's.
    AthleteLibrary& library = station.Local();
    // Here the counts are printed, and series that still wait turn the status into kFailed.
    if (command == "sync") return Sync(station, false, opened.Wait()) ? kOk : kFailed;
    if (command == "athletes" || command == "history" || command == "chart") {
        AthleteLibrary* reader = &opened.Reader();
        if (command == "chart")
            return opened.Status(LibraryChart::Write(*reader, subject, versus, png, width, height));
        // Both commands go through Status(), so rows read from the local copy in the server's
        // place do not end with a plain success.
        return opened.Status(command == "athletes"
                                 ? Athletes(*reader, QString::fromStdString(search))
                                 : History(*reader, subject, format));
    }
    if (command == "check") {
        // Both checks run whatever the first one finds, so one call lists the series missing on
        // the server as well as the local problems.
        const int lost = CheckServer(opened);
        const int local = Check(library);
        // -1 has two causes. When the server did not answer, the local result stands and Status()
        // marks it; when a read failed, the command fails.
        if (lost < 0) return opened.FellBack() ? opened.Status(local) : kFailed;
        return lost > 0 ? kFailed : local;
    }
    if (command == "export") {
        QString failure;
        if (!library.Export(QString::fromStdString(args.positional[1]), failure)) {
            Said(failure);
            return kFailed;
        }
        std::printf("%s\n", args.positional[1].c_str());
        return kOk;
    }
    if (command == "merge") {
        QString failure;
        int added = 0;
        std::vector<uint32_t> conflicts;
        if (!library.Merge(QString::fromStdString(args.positional[1]), added, conflicts, failure)) {
            Said(failure);
            return kFailed;
        }
        // A number that belongs to another athlete here is told and left out, but the remaining
        // series are merged all the same.
        for (uint32_t subject : conflicts) {
            SaySubject(
                Tr("Cli",
                   "番号 %1 は別の名前で登録されています。この番号の計測結果は取り込みません。"),
                subject);
        }
        std::printf("%d\n", added);
        // Sent even when there were conflicts, so the series that did come in reach the server now
        // and not with a later command.
        const bool sent = Sync(station, true, opened.Wait());
        // Success needs both: no number left out and nothing waiting. The count printed above is
        // valid either way.
        return conflicts.empty() && sent ? kOk : kFailed;
    }
    // Import is the one command left, as unknown names were refused at the start; a new command
    // needs its branch above this line.
    const int imported = Import(
        library, std::vector<std::string>(args.positional.begin() + 1, args.positional.end()));
    // Sending is tried even after a failed import, for series may have been recorded before it
    // broke off. The import's own status is returned only when nothing waits.
    return Sync(station, true, opened.Wait()) ? imported : kFailed;
}

}  // namespace brumo::cli
