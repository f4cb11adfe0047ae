// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/CliLibrary.h"

#include <algorithm>
#include <cstdio>

#include "platform/TextCatalog.h"

#ifdef BRUMO_WITH_DISPLAY
#include <QCoreApplication>

#include "library/LibraryRecording.h"
#include "library/ServerWatch.h"
#include "library/TestingSessions.h"
#include "platform/PersonName.h"
#include "profile/StationProfile.h"
#include "tools/cli/TerminalHost.h"
#endif

namespace brumo::cli {

// What the class keeps between calls. Members are destroyed in reverse order, so the recording
// goes before the application whose plugins its database uses.
struct CliLibrary::Parts {
#ifdef BRUMO_WITH_DISPLAY
    // QCoreApplication keeps references to argc and argv, so they live here beside it and not on
    // the stack of Open.
    int argc = 1;
    char name[16] = "brumotimer-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;  // the SQL drivers are plugins
    LibraryRecording recording;
    std::chrono::milliseconds wait{0};
    std::unique_ptr<ServerWatch> start;  // the start's one wait

    // Sends what waits for a club's server within `watch`; says once how
    // many still wait.
    void Sync(ServerWatch& watch) {
        if (!recording.Library().IsShared()) return;
        const LibrarySync::Outcome o = recording.Library().Sync(false, &watch);
        for (const NameConflict& c : o.conflicts) {
            std::fprintf(stderr, "%s\n",
                         TerminalHost::ForTerminal(LibrarySync::Said(c).toStdString()).c_str());
        }
        if (o.waiting > 0) {
            std::fprintf(stderr,
                         "%s\n%d series wait for the server (brumotimer-cli library sync)\n",
                         TerminalHost::ForTerminal(o.error.toStdString()).c_str(), o.waiting);
        }
    }
#endif
};

CliLibrary::CliLibrary() : parts_(std::make_unique<Parts>()) {}

// Defined here because deleting parts_ needs the complete type of Parts.
CliLibrary::~CliLibrary() = default;

// Opens the library, prints what went wrong or needs saying, and sends the series still waiting.
// An error does not end the function: the caller gets whatever Index() gives, and null in a build
// without Qt.
SeriesIndex* CliLibrary::Open(const std::string& option, const std::string& dataFolder,
                              std::chrono::milliseconds wait) {
#ifdef BRUMO_WITH_DISPLAY
    Parts& p = *parts_;
    // A wait of zero or less means none was given, and the station profile's is used.
    p.wait = wait.count() > 0 ? wait : StationProfile::ServerWait();
    // This one watch bounds the first Sync and the later server lookups in Athlete and Session, so
    // a silent server does not cost a full wait at each step.
    p.start = std::make_unique<ServerWatch>(p.wait);
    // A process may have only one application object; one that already exists is used and not
    // owned here.
    if (QCoreApplication::instance() == nullptr) {
        p.app = std::make_unique<QCoreApplication>(p.argc, p.argv);
    }
    QString error;
    p.recording.Open(QString::fromStdString(option), QString(), dataFolder, error);
    for (const QString& said : {error, p.recording.Notice()}) {
        if (!said.isEmpty())
            std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(said.toStdString()).c_str());
    }
    // Each call gets a fresh watch with the full wait, as the one from the start may have run out
    // long ago. The captured reference stays good because Parts sits on the heap at a fixed
    // address.
    p.recording.OnRecorded([&p] {
        ServerWatch save(p.wait);
        p.Sync(save);
    });
    p.Sync(*p.start);
    return p.recording.Index();
#else
    (void)option;
    (void)dataFolder;
    (void)wait;
    return nullptr;
#endif
}

bool CliLibrary::Athlete(uint32_t subject, Known& known) const {
#ifdef BRUMO_WITH_DISPLAY
    Parts& p = *parts_;
    StationLibrary& library = p.recording.Library();
    AthleteRow row;
    bool found = false;
    if (library.IsShared() && p.start) {
        AthleteLibrary server;
        server.SetWatch(p.start.get());
        QString error;
        if (server.Open(library.Server(), error)) {
            found = server.Athlete(subject, row, known.nextTrial);
            // A lookup cut off by the watch proves nothing about the athlete, so it does not count
            // as a read of the server.
            if (p.start->Fired()) {
                error = p.start->Said();
            } else {
                known.read = true;
            }
        }
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n%s\n", TerminalHost::ForTerminal(error.toStdString()).c_str(),
                         Tr("Cli", "(被験者はステーションの手元の写しから調べました)").c_str());
        }
    }
    // Known here only (its series wait to be sent), or the server silent.
    known.read = known.read || library.Local().IsOpen();
    // The local copy is asked only if the server did not find the athlete, so a row from the
    // server is not overwritten.
    if (!found && !library.Local().Athlete(subject, row, known.nextTrial)) return false;
    // The library holds the name as a person reads it; the series holds
    // the code page 932 form and, when they differ, the whole name.
    PersonName::Take(row.name.toStdString(), known.name, known.person);
    known.weightKg = static_cast<float>(row.weightKg);
    known.found = true;
    return true;
#else
    (void)subject;
    (void)known;
    return false;
#endif
}

// Answers kYes or kNo only when a list that can settle the question was read, and kUnread
// otherwise.
CliLibrary::Holds CliLibrary::Session(const std::string& id) const {
#ifdef BRUMO_WITH_DISPLAY
    Parts& p = *parts_;
    StationLibrary& library = p.recording.Library();
    const QString wanted = QString::fromStdString(id);
    // Returns whether the list could be read; whether the session is in it goes into answer, which
    // stays untouched on failure.
    auto holds = [&](AthleteLibrary& in, Holds& answer) {
        QString error;
        const std::vector<TestingSession> all = TestingSessions(in).List(error);
        if (!error.isEmpty()) return false;
        answer = std::any_of(all.begin(), all.end(),
                             [&](const TestingSession& s) { return s.id == wanted; })
                     ? Holds::kYes
                     : Holds::kNo;
        return true;
    };
    Holds answer = Holds::kUnread;
    if (library.IsShared() && p.start) {
        AthleteLibrary server;
        server.SetWatch(p.start.get());
        QString error;
        // The server's answer counts only if the watch has not fired by the end, since a list cut
        // short could lack the session. Otherwise the copy is asked: a session found there gives
        // kYes, but one missing there gives kUnread, as it may exist on the server.
        if (server.Open(library.Server(), error) && holds(server, answer) && !p.start->Fired())
            return answer;
        // The server silent: the copy may hold it, never deny it.
        return library.Local().IsOpen() && holds(library.Local(), answer) && answer == Holds::kYes
                   ? Holds::kYes
                   : Holds::kUnread;
    }
    // With a library that is not shared there is no server to know better, so a kNo from the local
    // list stands.
    if (library.Local().IsOpen() && holds(library.Local(), answer)) return answer;
    return Holds::kUnread;
#else
    (void)id;
    return Holds::kUnread;
#endif
}

// The pointer is null while the local library is not open. It refers to an object reached through
// parts_, so the caller must not delete it or use it after this CliLibrary is gone.
AthleteLibrary* CliLibrary::Local() {
#ifdef BRUMO_WITH_DISPLAY
    AthleteLibrary& local = parts_->recording.Library().Local();
    return local.IsOpen() ? &local : nullptr;
#else
    return nullptr;
#endif
}

}  // namespace brumo::cli
