// SPDX-License-Identifier: GPL-3.0-or-later
// Finds out off the owner's thread whether a club's server answers within
// a wait, never freezing a window. The answer is handed to `done` on the
// owner's thread (a posted call to `context`); the destructor cuts a
// running probe and waits for its thread.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "library/ServerWatch.h"

namespace brumo {

class ServerProbe {
public:
    // `error`: why the server did not answer (empty when it did).
    using Done = std::function<void(bool answered, const QString& error)>;
    ServerProbe(QObject* context, Done done) : context_(context), done_(std::move(done)) {}
    ~ServerProbe();
    ServerProbe(const ServerProbe&) = delete;
    ServerProbe& operator=(const ServerProbe&) = delete;

    // Tries `server` (for at most `wait`) unless a probe runs already.
    void Start(const QString& server, std::chrono::milliseconds wait);
    bool Running() const { return worker_.joinable(); }

private:
    void Finished(bool answered, const QString& error);

    QObject* context_;
    Done done_;
    std::thread worker_;
    std::unique_ptr<ServerWatch> watch_;
};

}  // namespace brumo
