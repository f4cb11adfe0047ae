// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/EndSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace brumo::cli {

// Blocks the three ending signals in the calling thread, so that they wait for Take() to read them
// from a descriptor; the destructor puts the earlier mask back.
EndSignals::EndSignals() {
    sigemptyset(&set_);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, s);
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
    fd_ = ::signalfd(-1, &set_, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0) {
        error_ = errno;
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
}

EndSignals::~EndSignals() {
    if (fd_ >= 0) ::close(fd_);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int EndSignals::Take() const {
    signalfd_siginfo info{};
    // The descriptor does not block: with no signal pending the read fails and this returns 0.
    return ::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)
               ? static_cast<int>(info.ssi_signo)
               : 0;
}

}  // namespace brumo::cli
