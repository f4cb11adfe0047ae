// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds a lock on a file, as the system lists it (/proc/locks): named
// when a station refuses to share its journal, so the coach knows which
// program to close.
#pragma once

#include <sys/types.h>

#include <string>

namespace brumo {

class LockHolder {
public:
    // "pid N, NAME" of a process holding a lock on the file `device` and
    // `inode` name; empty when none is listed.
    static std::string Of(dev_t device, ino_t inode);
    // The same from a /proc/locks text (the process' name left out).
    static pid_t FindIn(const std::string& locks, dev_t device, ino_t inode);
};

}  // namespace brumo
