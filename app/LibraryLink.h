// SPDX-License-Identifier: GPL-3.0-or-later
// The window's library: opened at the first start the one way every front
// end opens it, handed to the session as its index, and, for a club's
// server, what waits sent off the interface thread after every record. A
// series new to the library is the session's change notice (kLibrary); what
// it has to say goes to the window through `news` (trouble said once until
// the server answers again) and `waiting` (the outbox pane's count). Lives
// on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "library/LibraryRecording.h"
#include "library/LibrarySender.h"
#include "session/StationSession.h"

namespace brumo {

class LibraryLink {
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    explicit LibraryLink(QObject* context) : context_(context) {}

    std::function<void(const QString& text)> news;
    std::function<void(int count)> waiting;

    // `profile`: the window's stored choice of library (empty for none);
    // `wait`: the longest each step of a send waits for the server.
    void Open(StationSession& session, const QString& profile, const std::string& resultFolder,
              std::chrono::milliseconds wait);
    // Sends what waits to the club's server (nothing without one).
    void Send();
    StationLibrary& Library() { return recording_.Library(); }
    const StationLibrary& Library() const { return recording_.Library(); }

private:
    void Sent(const LibrarySync::Outcome& outcome);

    QObject* context_;
    LibraryRecording recording_;
    std::unique_ptr<LibrarySender> sender_;
    bool troubleSaid_ = false;
};

}  // namespace brumo
