// SPDX-License-Identifier: GPL-3.0-or-later
// Finds out off the owner's thread whether a club's server answers: a
// server that does not answer costs its connect timeout there, never a
// frozen window. The answer is handed to `done` on the owner's thread (a
// posted call to `context`); the destructor waits for a running probe.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <thread>

namespace brumo {

class ServerProbe {
public:
    // `error`: why the server did not answer (empty when it did).
    using Done = std::function<void(bool answered, const QString& error)>;
    ServerProbe(QObject* context, Done done) : context_(context), done_(std::move(done)) {}
    ~ServerProbe();
    ServerProbe(const ServerProbe&) = delete;
    ServerProbe& operator=(const ServerProbe&) = delete;

    // Tries `server` unless a probe runs already.
    void Start(const QString& server);
    bool Running() const { return worker_.joinable(); }

private:
    void Finished(bool answered, const QString& error);

    QObject* context_;
    Done done_;
    std::thread worker_;
};

}  // namespace brumo
