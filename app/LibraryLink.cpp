// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LibraryLink.h"
#include "library/LibraryOutbox.h"

namespace brumo {
namespace {

QString OneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
}

}  // namespace

void LibraryLink::Open(StationSession& session, const QString& profile,
                       const std::string& resultFolder, std::chrono::milliseconds wait) {
    QString error;
    recording_.Open(QString(), profile, session.DataFolder(), error, resultFolder);
    for (const QString& said : {error, recording_.Notice()}) {
        if (!said.isEmpty() && news) news(OneLine(said));
    }
    recording_.OnRecorded([this, &session] {
        Send();
        session.Changed(SessionChange::kLibrary);
    });
    session.SetIndex(recording_.Index());
    StationLibrary& library = recording_.Library();
    if (!library.IsShared() || !library.Local().IsOpen()) return;
    // A club's server: what waits is sent now and after every save, off
    // this thread.
    sender_ = std::make_unique<LibrarySender>(
        context_, library.Local().Path(), library.Server(), wait,
        [this](const LibrarySync::Outcome& outcome) { Sent(outcome); });
    Sent(LibrarySync::Outcome{0, LibraryOutbox(library.Local()).QueuedCount(), QString(), {}});
    // At the start the club's athletes are taken as well: the conditions
    // dialog looks a number up in this copy, never waiting on the server.
    sender_->Request(true);
}

void LibraryLink::Send() {
    if (sender_) sender_->Request();
}

void LibraryLink::Sent(const LibrarySync::Outcome& outcome) {
    if (waiting) waiting(outcome.waiting);
    // A server that does not answer is said once until it answers again.
    if (outcome.error.isEmpty() && outcome.conflicts.empty()) {
        troubleSaid_ = false;
        return;
    }
    if (troubleSaid_) return;
    troubleSaid_ = true;
    QString text = outcome.error;
    for (const NameConflict& c : outcome.conflicts) text += QLatin1Char(' ') + LibrarySync::Said(c);
    if (news) news(OneLine(text));
}

}  // namespace brumo
