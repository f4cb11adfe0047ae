// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AtomicFile.h"

#include "platform/ErrorNumberText.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

int AtomicFile::Begin(const std::string& target, std::string& temporary, int& error,
                      bool usersMode) {
    // A name ending in '/' or naming nothing cannot be a file.
    if (target.empty() || target.back() == '/') {
        error = EISDIR;
        return -1;
    }
    // A device, a FIFO or a socket under the name is no file of ours to
    // replace (a rename over /dev/full would replace the system's node).
    if ((error = RegularFile::CheckTarget(target)) != 0) return -1;
    // Hidden, with the target's name in it for whoever finds one left by a
    // power cut.
    // A name of the longest length a folder takes keeps what fits of it.
    const size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    constexpr size_t kMost = NAME_MAX - 8;  // "." and ".XXXXXX"
    if (base.size() > kMost) {
        size_t cut = kMost;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    std::string name = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                       "." + base + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // mkostemp makes 0600; a file of the user's gets what the umask leaves.
    if (usersMode && ::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        return -1;
    }
    temporary = name;
    return fd;
}

bool AtomicFile::Install(const std::string& temporary, const std::string& target, int& error,
                         bool& renamed) {
    renamed = false;
    // Checked again: something may have been put under the name meanwhile.
    error = RegularFile::CheckTarget(target);
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    renamed = true;
    error = SyncFolder(FolderOf(target));
    return error == 0;
}

bool AtomicFile::Reserve(const std::string& target, std::string& temporary, int& error) {
    const int fd = Begin(target, temporary, error, true);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool AtomicFile::Commit(const std::string& temporary, const std::string& target, int& error) {
    error = 0;
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) error = errno;
    if (fd >= 0) {
        if (::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    bool renamed = false;
    return Install(temporary, target, error, renamed);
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
    const int fd = Begin(target, temporary, error, true);
    if (fd < 0) return false;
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
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        Discard(temporary);
        return false;
    }
    bool renamed = false;
    return Install(temporary, target, error, renamed);
}

bool AtomicFile::Write(const std::string& target, std::string_view bytes, std::string& failure) {
    int error = 0;
    if (Write(target, bytes, error)) return true;
    failure = ErrorNumberText::WriteFailure(target, error);
    return false;
}

}  // namespace brumo
