// SPDX-License-Identifier: GPL-3.0-or-later
// brumotimer-cli session run: a testing day on the terminal, run by the same
// station session as the window's (its roster, saves and board), with one
// letter a line for the operator's keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SessionBoard.h"
#include "library/TestingSessions.h"

namespace brumo::cli {

struct SessionRunOptions {
    std::string library;  // --library (empty: the station's own)
    std::chrono::milliseconds wait{0};
    bool automatic = false;  // --auto: each jump armed by itself
    bool quiet = false;      // no device reply lines
    bool hasPort = false;
    uint32_t port = 0;
    std::string folder;  // where result files go (empty: the window's)
};

// Runs `session` (a new one to start when it has no id, else the one of
// that id reopened) on the station's device until "q" or the end of input;
// the exit status.
int SessionRun(TestingSession session, const SessionRunOptions& options);

// A board as `session show` prints it: subject, name, jumps, best, mean,
// rank, change, "below" (tab-separated; the values as every front end
// shows them, RJ indices when `rebound`).
void PrintBoard(const std::vector<BoardRow>& board, bool rebound);

}  // namespace brumo::cli
