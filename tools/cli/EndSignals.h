// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C, SIGTERM and SIGHUP end a measurement as "q" does, through a
// descriptor the loop polls. Blocked before any thread starts, so that the
// listener never takes them.
#pragma once

#include <signal.h>

namespace brumo::cli {

class EndSignals {
public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;
    int Fd() const { return fd_; }
    // 0, or the errno of a descriptor that could not be made (Ctrl+C would
    // be blocked and never seen: the caller must not go on).
    int Error() const { return error_; }
    // The signal that arrived, or 0.
    int Take() const;

private:
    sigset_t set_{};
    sigset_t previous_{};
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace brumo::cli
