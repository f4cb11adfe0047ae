// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL server of a test's own (scripts/pg-throwaway.sh in a
// temporary folder), stopped with the test; it can be stopped, started
// again, and frozen with SIGSTOP as a hung server is.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace brumo::test {

class ThrowawayServer {
public:
    ThrowawayServer() = default;
    ~ThrowawayServer();
    ThrowawayServer(const ThrowawayServer&) = delete;
    ThrowawayServer& operator=(const ThrowawayServer&) = delete;

    // The server's URI; empty (with why) when none can be made here.
    std::string Start(std::string& why);
    bool Stop();
    bool Restart();

    // kListener: only the process that takes connections (a new connection
    // then waits for ever); kEverything: each connection's process as well
    // (a statement then waits for ever). False when it cannot be done.
    enum class Freeze { kListener, kEverything };
    bool Stop(Freeze which);
    // Lets every frozen process run again (also done at the end).
    void Thaw();

private:
    std::string Command(const char* action) const;
    pid_t Listener() const;

    TempDir folder_;
    bool started_ = false;
    std::vector<pid_t> frozen_;
};

}  // namespace brumo::test
