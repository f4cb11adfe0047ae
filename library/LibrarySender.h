// SPDX-License-Identifier: GPL-3.0-or-later
// Sends a station's waiting series to its club's server off the owner's
// thread, so a server that does not answer never holds the window. One send
// at a time; a request while one runs makes one more after it. The outcome
// is handed to `done` on the owner's thread (a posted call to `context`).
// Each step of a send (the connection, a batch) waits at most `wait`; the
// destructor cuts a running send at once (the owner quitting: what was not
// sent stays queued) and waits for its thread.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "library/LibrarySync.h"

namespace brumo {

class LibrarySender {
public:
    using Done = std::function<void(const LibrarySync::Outcome&)>;

    LibrarySender(QObject* context, QString localPath, QString server,
                  std::chrono::milliseconds wait, Done done);
    ~LibrarySender();
    LibrarySender(const LibrarySender&) = delete;
    LibrarySender& operator=(const LibrarySender&) = delete;

    // `always`: asks the server even when nothing waits (the club's
    // athletes are taken then: a window's start).
    void Request(bool always = false);
    bool Running() const { return worker_.joinable(); }

private:
    void Start();
    void Finished(const LibrarySync::Outcome& outcome);

    QObject* context_;
    QString localPath_;
    QString server_;
    std::chrono::milliseconds wait_;
    Done done_;
    std::thread worker_;
    std::unique_ptr<ServerWatch> watch_;  // the running send's
    bool again_ = false;
    bool always_ = false;  // the next send's
};

}  // namespace brumo
