// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CTextFileQv.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/AtomicFile.h"
#include "platform/ErrorNumberText.h"
#include "platform/NumberText.h"
#include "platform/RegularFile.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kWriteChunk = 64 * 1024;

const char* const kBaseMessages[] = {
    BRUMO_TR_NOOP("Errors", "バージョン情報が不正です。"),                      // -1001
    BRUMO_TR_NOOP("Errors", "コメント行の先頭文字が不正です。"),                // -1002
    BRUMO_TR_NOOP("Errors", "ファイル名が指定されていません。"),                // -1003
    BRUMO_TR_NOOP("Errors", "ファイルはオープン済みです。"),                    // -1004
    BRUMO_TR_NOOP("Errors", "読み込みファイルのオープンに失敗しました。"),      // -1005
    BRUMO_TR_NOOP("Errors", "書き込みファイルのオープンに失敗しました。"),      // -1006
    BRUMO_TR_NOOP("Errors", "ファイルがオープンしていません。"),                // -1007
    BRUMO_TR_NOOP("Errors", "位置移動の指定が不正です。"),                      // -1008
    BRUMO_TR_NOOP("Errors", "ファイルは書き込みモードでオープンしています。"),  // -1009
    BRUMO_TR_NOOP("Errors", "バージョン情報の書式が不正です。"),                // -1010
    BRUMO_TR_NOOP("Errors", "ファイルは読み込みモードでオープンしています。"),  // -1011
    BRUMO_TR_NOOP("Errors", "連続コメント行の上限値を超えました。"),            // -1012
};

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symlinks ends at (which need not exist yet); `path`
// itself when it is no symlink. A loop stops after 40 links.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0) break;
        std::string next(target, static_cast<size_t>(n));
        if (next.empty()) break;
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    return path;
}

// A file that outgrows the size limit must fail its write with EFBIG (and a
// message), not end the process. Set at every write, so nothing that reset
// it since can bring the default back.

}  // namespace

CTextFileQv::~CTextFileQv() {
    Close();
}

bool CTextFileQv::BaseErrorText(int32_t code, std::string& text) {
    if (code > 0) {
        text = ErrorNumberText::System(code);
        return true;
    }
    if (code <= -1001 && code >= -1012) {
        text = ErrorNumberText::Own(code, kBaseMessages[-1001 - code]);
        return true;
    }
    return false;
}

bool CTextFileQv::Fail(const char*, int32_t code, int32_t& error) const {
    error = code;
    return false;
}

bool CTextFileQv::Succeed(const char*) const {
    return true;
}

void CTextFileQv::ResetFile() {
    Close();
    versionMajor = 1;
    versionMinor = 0;
    versionRevision = 1;
    commentLineLimit = 50;
    commentChar = '!';
}

bool CTextFileQv::Open(const std::string& path, OpenMode mode, int32_t& error) {
    openReason_ = 0;
    auto failed = [&](int32_t code, int reason) {
        openReason_ = reason;
        return Fail("Open", code, error);
    };
    if (path.empty()) return Fail("Open", -1003, error);
    if (IsOpen()) return Fail("Open", -1004, error);
    if (mode == kModeRead) {
        // Only a regular file of a text file's size: a FIFO, a device or a
        // huge file costs a message, not a frozen or exhausted station.
        int reason = 0;
        int fd = RegularFile::OpenForReading(path, kMaxFileBytes, reason);
        if (fd < 0) return failed(-1005, reason);
        // Readers share; a writer holding the file keeps readers out.
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            const int reason = errno;
            ::close(fd);
            return failed(-1005, reason);
        }
        fd_ = fd;
        readBuffer_.clear();
        readPos_ = 0;
        bytesRead_ = 0;
        atEnd_ = false;
    } else {
        // A symlink stays a symlink: the file it names is the one replaced.
        const std::string target = FollowLinks(path);
        // A device, a FIFO or a socket is said as such, never opened.
        if (const int kind = RegularFile::CheckTarget(target); kind != 0) return failed(-1006, kind);
        // The existing target must be one the user could open for writing; it
        // is locked for the whole write, so no reader or second writer works
        // on it meanwhile.
        int lockFd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (lockFd < 0 && errno != ENOENT) return failed(-1006, errno);
        struct stat st {};
        if (lockFd >= 0) {
            int reason = 0;
            if (::fstat(lockFd, &st) != 0) {
                reason = errno;
            } else if (!S_ISREG(st.st_mode)) {
                reason = S_ISDIR(st.st_mode) ? EISDIR : RegularFile::kNotRegular;
            } else if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
                reason = errno;
            }
            if (reason != 0) {
                ::close(lockFd);
                return failed(-1006, reason);
            }
        }
        std::string temp;
        int reason = 0;
        int fd = AtomicFile::Begin(target, temp, reason, true);
        if (fd < 0) {
            if (lockFd >= 0) ::close(lockFd);
            return failed(-1006, reason);
        }
        if (lockFd >= 0) {
            // The replacement keeps what the user set up on the file.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0 &&
                ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
                // Not permitted: the file becomes the writer's, as a new one would.
            }
            ::fchmod(fd, st.st_mode & 07777);
        }
        fd_ = fd;
        lockFd_ = lockFd;
        tempPath_ = temp;
        target_ = target;
        writeBuffer_.clear();
        writeOffset_ = 0;
    }
    openMode_ = mode;
    return Succeed("Open");
}

bool CTextFileQv::OpenBytes(std::string bytes, int32_t& error) {
    if (IsOpen()) return Fail("Open", -1004, error);
    fromMemory_ = true;
    memory_ = std::move(bytes);
    readBuffer_ = memory_;
    readPos_ = 0;
    atEnd_ = true;
    openMode_ = kModeRead;
    return Succeed("Open");
}

void CTextFileQv::Discard() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    if (lockFd_ >= 0) ::close(lockFd_);
    fd_ = -1;
    lockFd_ = -1;
    tempPath_.clear();
    target_.clear();
    writeBuffer_.clear();
    readBuffer_.clear();
    memory_.clear();
    fromMemory_ = false;
}

void CTextFileQv::Close() {
    Discard();
    comments_.clear();
    openMode_ = OpenMode::kClosed;
}

int CTextFileQv::Flush() {
    size_t done = 0;
    while (done < writeBuffer_.size()) {
        ssize_t n =
            ::pwrite(fd_, writeBuffer_.data() + done, writeBuffer_.size() - done, writeOffset_);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
        writeOffset_ += n;
    }
    writeBuffer_.clear();
    return 0;
}

bool CTextFileQv::Commit(int32_t& error) {
    if (!IsOpen()) return Fail("Commit", -1007, error);
    if (openMode_ == kModeRead) return Fail("Commit", -1011, error);
    int err = Flush();
    if (err == 0 && ::ftruncate(fd_, writeOffset_) != 0) err = errno;
    if (err == 0 && ::fsync(fd_) != 0) err = errno;
    bool renamed = false;
    if (err == 0) AtomicFile::Install(tempPath_, target_, err, renamed);
    if (renamed) tempPath_.clear();  // now the target: nothing to remove
    Close();
    // The new name is durable only once the folder is; a failure is said.
    if (err != 0) return Fail("Commit", err, error);
    return Succeed("Commit");
}

bool CTextFileQv::SetVersion(uint32_t major, uint32_t minor, uint32_t revision, int32_t& error) {
    if (major == 0 || revision == 0) return Fail("SetVersion", -1001, error);
    versionMajor = major;
    versionMinor = minor;
    versionRevision = revision;
    return Succeed("SetVersion");
}

bool CTextFileQv::AccessHandle(int32_t& error) {
    if (!IsOpen()) return Fail("AccessHandle", -1007, error);
    if (fromMemory_) {
        readBuffer_ = memory_;
        readPos_ = 0;
    } else if (openMode_ == kModeRead) {
        if (::lseek(fd_, 0, SEEK_SET) < 0) return Fail("AccessHandle", errno, error);
        readBuffer_.clear();
        readPos_ = 0;
        bytesRead_ = 0;
        bytesRead_ = 0;
        atEnd_ = false;
    } else {
        if (int err = Flush(); err != 0) return Fail("AccessHandle", err, error);
        writeOffset_ = 0;
    }
    return Succeed("AccessHandle");
}

int CTextFileQv::ReadRawLine(std::string& line, bool& end) {
    line.clear();
    end = false;
    while (true) {
        size_t lf = readBuffer_.find('\n', readPos_);
        if (lf != std::string::npos) {
            line.append(readBuffer_, readPos_, lf - readPos_);
            readPos_ = lf + 1;
            break;
        }
        line.append(readBuffer_, readPos_, std::string::npos);
        readBuffer_.clear();
        readPos_ = 0;
        // No line of ours is this long: a file without line ends stops here.
        if (line.size() > kMaxLineBytes) return EFBIG;
        if (atEnd_) {
            end = line.empty();
            break;
        }
        readBuffer_.resize(kReadChunk);
        ssize_t n;
        do {
            n = ::read(fd_, readBuffer_.data(), kReadChunk);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            readBuffer_.clear();
            return errno;
        }
        readBuffer_.resize(static_cast<size_t>(n));
        if (n == 0) atEnd_ = true;
        // A file that grows while it is read ends at the same bound.
        bytesRead_ += static_cast<uint64_t>(n);
        if (bytesRead_ > kMaxFileBytes) {
            readBuffer_.clear();
            return EFBIG;
        }
    }
    // A CR LF line end loses both bytes, as text mode reads it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 0;
}

bool CTextFileQv::ReadVersion(int32_t& error) {
    if (!IsOpen()) return Fail("ReadVersion", -1007, error);
    if (!AccessHandle(error)) return false;
    std::string line;
    bool end = false;
    if (int err = ReadRawLine(line, end); err != 0) return Fail("ReadVersion", err, error);
    if (line.size() < 9 || line.compare(0, 2, "#V") != 0) return Fail("ReadVersion", -1010, error);
    std::string_view rest(line);
    rest.remove_prefix(2);
    size_t dot1 = rest.find('.');
    if (dot1 == std::string_view::npos) return Fail("ReadVersion", -1010, error);
    size_t dot2 = rest.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos) return Fail("ReadVersion", -1010, error);
    auto number = [](std::string_view t) { return static_cast<uint32_t>(NumberText::Atoi(t)); };
    int32_t code = 0;
    if (!SetVersion(number(rest.substr(0, dot1)), number(rest.substr(dot1 + 1, dot2 - dot1 - 1)),
                    number(rest.substr(dot2 + 1)), code)) {
        return Fail("ReadVersion", code, error);
    }
    return Succeed("ReadVersion");
}

bool CTextFileQv::WriteVersion(int32_t& error) {
    if (!IsOpen()) return Fail("WriteVersion", -1007, error);
    if (openMode_ == kModeRead) return Fail("WriteVersion", -1011, error);
    if (!AccessHandle(error)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "#V%u.%02u.%02u", versionMajor, versionMinor, versionRevision);
    return Write(line, error);
}

bool CTextFileQv::Read(std::string& line, int32_t& error) {
    if (!IsOpen()) return Fail("Read", -1007, error);
    bool end = false;
    for (int32_t i = 0;; ++i) {
        if (int err = ReadRawLine(line, end); err != 0) return Fail("Read", err, error);
        // The end reads as the run of empty lines it would be, whatever the limit.
        if (end) return Fail("Read", -1012, error);
        if (!line.empty() && line[0] != commentChar) break;
        if (!line.empty() && comments_.size() < kKeptComments) comments_.push_back(line);
        if (commentLineLimit >= 0 && i >= commentLineLimit) return Fail("Read", -1012, error);
    }
    return Succeed("Read");
}

bool CTextFileQv::Write(std::string_view text, int32_t& error) {
    if (!IsOpen()) return Fail("Write", -1007, error);
    if (openMode_ == kModeRead) return Fail("Write", -1011, error);
    writeBuffer_ += text;
    writeBuffer_ += "\r\n";
    if (writeBuffer_.size() >= kWriteChunk) {
        if (int err = Flush(); err != 0) return Fail("Write", err, error);
    }
    return Succeed("Write");
}

}  // namespace brumo
