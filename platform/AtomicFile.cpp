// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AtomicFile.h"

#include "platform/RegularFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace brumo {
namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The process's file mode mask, read without changing it (umask() would,
// for a moment, for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

}  // namespace

bool AtomicFile::Reserve(const std::string& target, std::string& temporary, int& error) {
    // A name ending in '/' or naming nothing cannot be a file.
    if (target.empty() || target.back() == '/') {
        error = EISDIR;
        return false;
    }
    // A device, a FIFO or a socket under the name is no file of ours to
    // replace (a rename over /dev/full would replace the system's node).
    if ((error = RegularFile::CheckTarget(target)) != 0) return false;
    // Beside the target (the same file system, so the rename is atomic),
    // hidden, with the target's name in it for whoever finds one left by a
    // power cut.
    const size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string name = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                       "." + base + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    temporary = name;
    return true;
}

bool AtomicFile::Commit(const std::string& temporary, const std::string& target, int& error) {
    // Checked again: something may have been put under the name meanwhile.
    error = RegularFile::CheckTarget(target);
    const int fd = error != 0 ? -1 : ::open(temporary.c_str(), O_RDWR | O_CLOEXEC);
    if (error == 0 && fd < 0) error = errno;
    if (fd >= 0) {
        // The mode a new file of the user's gets (mkostemp makes 0600).
        if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) error = errno;
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    error = SyncFolder(FolderOf(target));
    return error == 0;
}

int AtomicFile::SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return e;
}

void AtomicFile::Discard(const std::string& temporary) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
}

bool AtomicFile::Write(const std::string& target, std::string_view bytes, int& error) {
    std::string temporary;
    if (!Reserve(target, temporary, error)) return false;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        Discard(temporary);
        return false;
    }
    size_t done = 0;
    error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        Discard(temporary);
        return false;
    }
    return Commit(temporary, target, error);
}

}  // namespace brumo
