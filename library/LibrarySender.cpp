// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibrarySender.h"

#include <QMetaObject>

namespace brumo {

// Runs one send at a time on a worker thread: Request starts it or marks another round, and the
// worker's last act is to post Finished to the thread of `context`, which joins it, reports and
// starts any round asked for meanwhile.
LibrarySender::LibrarySender(QObject* context, QString localPath, QString server,
                             std::chrono::milliseconds wait, Done done)
    : context_(context),
      localPath_(std::move(localPath)),
      server_(std::move(server)),
      wait_(wait),
      done_(std::move(done)) {}

LibrarySender::~LibrarySender() {
    // Cut comes before the join, which would otherwise last as long as the server's wait.
    if (watch_) watch_->Cut();
    if (worker_.joinable()) worker_.join();
}

void LibrarySender::Request(bool always) {
    always_ = always_ || always;
    if (worker_.joinable()) {
        again_ = true;
        return;
    }
    Start();
}

void LibrarySender::Start() {
    again_ = false;
    watch_ = std::make_unique<ServerWatch>(wait_, ServerWatch::Kind::kEachStep);
    // The worker sees only copies and the watch; its connections are its own.
    const bool always = always_;
    // Cleared once copied, so an `always` asked for during this send counts for the next.
    always_ = false;
    worker_ =
        std::thread([this, local = localPath_, server = server_, watch = watch_.get(), always] {
            const LibrarySync::Outcome outcome = LibrarySync::Run(local, server, always, watch);
            QMetaObject::invokeMethod(
                context_, [this, outcome] { Finished(outcome); }, Qt::QueuedConnection);
        });
}

void LibrarySender::Finished(const LibrarySync::Outcome& outcome) {
    // Joined before the watch goes, since the worker holds a bare pointer to it.
    if (worker_.joinable()) worker_.join();
    watch_.reset();
    if (done_) done_(outcome);
    if (again_) Start();
}

}  // namespace brumo
