// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/WalLedger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace brumo {
namespace {

// A ledger holds a line a log; far more than a library ever starts between
// two times it is alone is a file that is not the station's.
constexpr off_t kMaxLedgerBytes = 1 << 20;
constexpr size_t kLineBytes = 37;  // "brumo-wal " + 3 × 8 hex digits, 2 spaces, '\n'

uint32_t BigEndian(const unsigned char* b) {
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

// Reads `n` bytes at `offset` of `path` (no link followed); false when short.
bool ReadAt(const QString& path, off_t offset, unsigned char* out, size_t n) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool ok = regular && ::pread(fd, out, n, offset) == static_cast<ssize_t>(n);
    ::close(fd);
    return ok;
}

bool Hex8(const char* text, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return true;
}

}  // namespace

WalLedger::WalLedger(const QString& library) : library_(library) {}

WalLedger::~WalLedger() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with it
}

QString WalLedger::PathOf(const QString& library) {
    return library + QStringLiteral(".wal-ledger");
}

std::optional<uint32_t> WalLedger::HeaderId(const QString& library) {
    // The database header's application id, bytes 68 to 71, big-endian.
    unsigned char id[4];
    if (!ReadAt(library, 68, id, sizeof id)) return std::nullopt;
    return BigEndian(id);
}

std::optional<WalSalts> WalLedger::LogSalts(const QString& library) {
    // The log's header: its magic number first, the salts at 16 and 20.
    unsigned char header[32];
    if (!ReadAt(library + QStringLiteral("-wal"), 0, header, sizeof header)) return std::nullopt;
    const uint32_t magic = BigEndian(header);
    if (magic != 0x377f0682u && magic != 0x377f0683u) return std::nullopt;
    return WalSalts{BigEndian(header + 16), BigEndian(header + 20)};
}

bool WalLedger::Lock(int waitMs, int& reason) {
    reason = 0;
    if (fd_ < 0) {
        struct stat own {};
        const mode_t mode = ::stat(QFile::encodeName(library_).constData(), &own) == 0
                                ? ((own.st_mode & 0666) | 0600)
                                : 0600;
        fd_ = ::open(QFile::encodeName(PathOf(library_)).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
            errno = EINVAL;
        }
        if (fd_ < 0) {
            reason = errno;
            return false;
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            reason = errno;
            return false;
        }
        if (std::chrono::steady_clock::now() >= until) {
            reason = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<WalLedger::Line> WalLedger::Lines() const {
    std::vector<Line> lines;
    // Not locked (a library that is only read): read as it is.
    const int fd = fd_ >= 0 ? fd_
                            : ::open(QFile::encodeName(PathOf(library_)).constData(),
                                     O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return lines;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        st.st_size <= kMaxLedgerBytes) {
        text.resize(static_cast<size_t>(st.st_size));
        if (::pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
            text.clear();
    }
    if (fd != fd_) ::close(fd);
    // Whole lines only: one a kill cut short is none.
    for (size_t at = 0; at + kLineBytes <= text.size(); at += kLineBytes) {
        const char* l = text.data() + at;
        Line line{};
        if (text.compare(at, 10, "brumo-wal ") != 0 || l[18] != ' ' || l[27] != ' ' ||
            l[36] != '\n' || !Hex8(l + 10, line.id) || !Hex8(l + 19, line.salts.first) ||
            !Hex8(l + 28, line.salts.second)) {
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

bool WalLedger::Holds(uint32_t id, const WalSalts& salts) const {
    for (const Line& l : Lines()) {
        if (l.id == id && l.salts == salts) return true;
    }
    return false;
}

bool WalLedger::Empty() const {
    return Lines().empty();
}

bool WalLedger::Add(uint32_t id, const WalSalts& salts, bool alone) {
    if (fd_ < 0) return false;
    char line[kLineBytes + 1];
    std::snprintf(line, sizeof line, "brumo-wal %08x %08x %08x\n", id, salts.first, salts.second);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    off_t at = st.st_size - st.st_size % static_cast<off_t>(kLineBytes);  // past a torn line
    // No log to protect: the lines of logs long gone are dropped.
    if (alone || at + static_cast<off_t>(kLineBytes) > kMaxLedgerBytes) {
        if (::ftruncate(fd_, 0) != 0) return false;
        at = 0;
    }
    if (::pwrite(fd_, line, kLineBytes, at) != static_cast<ssize_t>(kLineBytes) ||
        ::fdatasync(fd_) != 0)
        return false;
    if (at != 0) return true;
    // A ledger begun anew: its name is made durable with it.
    const QByteArray folder = QFile::encodeName(QFileInfo(library_).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced;
}

}  // namespace brumo
