// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LockHolder.h"

#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace brumo {

// Finds the process behind a file lock. Of() reads the system's table, lets FindIn() pick the pid
// and then reads that process' name; FindIn() works on the text alone. The answer is a snapshot: a
// process that ends between the two reads is reported without a name.
pid_t LockHolder::FindIn(const std::string& locks, dev_t device, ino_t inode) {
    // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter's line has "->".
    char key[64];
    // Compared as text, so it must match the kernel's form: hex device numbers of at least two
    // digits, decimal inode.
    std::snprintf(key, sizeof key, "%02x:%02x:%llu", major(device), minor(device),
                  static_cast<unsigned long long>(inode));
    std::istringstream lines(locks);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        long pid = 0;
        if (!(fields >> number >> kind) || kind == "->") continue;
        if (!(fields >> mode >> access >> pid >> file)) continue;
        // Open file description locks are listed with pid -1 and name nobody.
        if (file == key && pid > 0) return static_cast<pid_t>(pid);
    }
    return 0;
}

std::string LockHolder::Of(dev_t device, ino_t inode) {
    std::ifstream proc("/proc/locks");
    std::stringstream text;
    text << proc.rdbuf();
    const pid_t pid = FindIn(text.str(), device, inode);
    if (pid <= 0) return std::string();
    std::string name;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::getline(comm, name);
    return "pid " + std::to_string(pid) + (name.empty() ? std::string() : ", " + name);
}

}  // namespace brumo
