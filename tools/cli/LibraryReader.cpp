// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/LibraryReader.h"

#include <cstdio>

#include "platform/DataFolder.h"
#include "platform/TextCatalog.h"
#include "profile/StationProfile.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {

// Opens the athlete library for a reading command and says failures and notices on stderr. Open
// has to come before Reader, as it sets the wait for the server and binds the reading. Reader
// notes in fellBack_ that the local copy answered, which Status later turns into kLocalCopy.
bool LibraryReader::Said(const QString& error) {
    if (error.isEmpty()) return false;
    std::fprintf(stderr, "%s\n", TerminalHost::ForTerminal(error.toStdString()).c_str());
    return true;
}

bool LibraryReader::Open(const ParsedArgs& args, AthleteLibrary::Create create) {
    QString option;
    wait_ = StationProfile::ServerWait();
    for (const auto& [name, value] : args.values) {
        if (name == "--library") option = QString::fromStdString(value);
        if (name == "--server-wait") ParseWait(value, wait_);  // checked by the command
    }
    reading_.SetWait(wait_);
    bound_.emplace(reading_);
    const QString folder = QString::fromStdString(DataFolder::Path());
    QString error;
    if (station_.OpenResolved(option, QString(), folder, error, create)) {
        Said(station_.Notice());
        return true;
    }
    Said(error);
    return false;
}

AthleteLibrary& LibraryReader::Reader() {
    QString unreachable;
    AthleteLibrary& library = reading_.Reader(unreachable);
    // A wait that ran out replaces the reason Reader gave, so one line is said before the
    // local-copy note.
    if (reading_.WaitRanOut()) unreachable = reading_.WaitSaid();
    if (Said(unreachable)) {
        std::fprintf(stderr, "%s\n", Tr("Cli", "(ステーションの手元の写しを読みました)").c_str());
        fellBack_ = true;
    }
    return library;
}

}  // namespace brumo::cli
