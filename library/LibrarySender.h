// SPDX-License-Identifier: GPL-3.0-or-later
// Sends a station's waiting series to its club's server off the owner's
// thread, so a server that does not answer never holds the window. One send
// at a time; a request while one runs makes one more after it. The outcome
// is handed to `done` on the owner's thread (a posted call to `context`);
// the destructor waits for a running send to end.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <thread>

#include "library/LibrarySync.h"

namespace brumo {

class LibrarySender {
public:
    using Done = std::function<void(const LibrarySync::Outcome&)>;

    LibrarySender(QObject* context, QString localPath, QString server, Done done);
    ~LibrarySender();
    LibrarySender(const LibrarySender&) = delete;
    LibrarySender& operator=(const LibrarySender&) = delete;

    void Request();
    bool Running() const { return worker_.joinable(); }

private:
    void Start();
    void Finished(const LibrarySync::Outcome& outcome);

    QObject* context_;
    QString localPath_;
    QString server_;
    Done done_;
    std::thread worker_;
    bool again_ = false;
};

}  // namespace brumo
