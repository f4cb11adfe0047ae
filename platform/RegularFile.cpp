// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brumo {

int RegularFile::CheckTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;  // nothing there (or a dangling link)
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
}

bool RegularFile::IsSpecial(const std::string& path) {
    return CheckTarget(path) == kNotRegular;
}

int RegularFile::OpenForReading(const std::string& path, uint64_t maxBytes, int& reason) {
    // O_NONBLOCK: opening a FIFO with no writer returns at once; a device
    // is never opened as a terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = errno;
        return -1;
    }
    struct stat st {};
    reason = 0;
    if (::fstat(fd, &st) != 0) {
        reason = errno;
    } else if (S_ISDIR(st.st_mode)) {
        reason = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        reason = kNotRegular;
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        reason = EFBIG;
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        reason = errno;
    }
    if (reason != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string RegularFile::WithExtension(const std::string& chosen, const char* extension) {
    // Only the file name counts: a dot in a folder name is not an extension.
    const size_t slash = chosen.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (chosen.find('.', nameStart) != std::string::npos || IsSpecial(chosen)) return chosen;
    return chosen + extension;
}

}  // namespace brumo
