// SPDX-License-Identifier: GPL-3.0-or-later
// A line-oriented text file with a version line, comment lines and numeric
// error codes: the base of the result file and the settings file.
//
// Lines are code page 932 bytes, on disk and in memory alike: what is read
// is handed on unchanged and what is written goes to disk as given, with CR
// LF line ends (LF alone is read too). Writing goes to a temporary file in
// the target's folder that replaces the target only on Commit, so a failed
// or interrupted write never leaves a truncated file behind; the replacement
// keeps the target's mode and owner, and a symlink keeps pointing at the
// file it named. Readers share a file with readers; a writer excludes all
// (advisory locks).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brumo {

// How a text file is open; a closed file is neither read nor write.
enum class OpenMode { kClosed, kRead, kWrite };

class CTextFileQv {
public:
    static constexpr OpenMode kModeRead = OpenMode::kRead;
    static constexpr OpenMode kModeWrite = OpenMode::kWrite;

    CTextFileQv() = default;
    ~CTextFileQv();
    CTextFileQv(const CTextFileQv&) = delete;
    CTextFileQv& operator=(const CTextFileQv&) = delete;

    // Write mode refuses (−1006) a target the user could not open for
    // writing, as a read-only file, or that is no regular file. Read mode
    // refuses (−1005) anything but a regular file of at most kMaxFileBytes.
    bool Open(const std::string& path, OpenMode mode, int32_t& error);
    // Read mode on bytes already in memory, through the same reading code.
    bool OpenBytes(std::string bytes, int32_t& error);
    // The errno behind the last failed Open (the folder is read-only, the
    // target is a folder, ...), or 0 when the code did not come from the system.
    int OpenReason() const { return openReason_; }
    // Read mode: closes. Write mode without Commit: drops what was written
    // and leaves the target as it was.
    void Close();
    // Write mode: flushes, syncs and moves the written file over the target,
    // then closes. A failure (a positive errno) leaves the target untouched.
    bool Commit(int32_t& error);
    bool SetVersion(uint32_t major, uint32_t minor, uint32_t revision, int32_t& error);
    bool AccessHandle(int32_t& error);
    bool ReadVersion(int32_t& error);
    bool WriteVersion(int32_t& error);
    // The next line that is neither empty nor a comment; the end of the
    // file, like too many comment lines in a row, is −1012.
    bool Read(std::string& line, int32_t& error);
    // The comment lines Read skipped since the file was opened (the first
    // kKeptComments of them), for a caller that reads its own.
    const std::vector<std::string>& SkippedComments() const { return comments_; }
    static constexpr size_t kKeptComments = 64;
    // The bounds of what is read: a settings or result file is a few
    // kilobytes; a longer file or line (EFBIG) is no file of ours.
    static constexpr uint64_t kMaxFileBytes = 16u << 20;
    static constexpr size_t kMaxLineBytes = 1u << 20;
    // Writes `text` and a line end.
    bool Write(std::string_view text, int32_t& error);

    bool IsOpen() const { return fd_ >= 0 || fromMemory_; }
    // The text of a positive code or of −1001..−1012; false for any other.
    static bool BaseErrorText(int32_t code, std::string& text);
    bool ErrorText(int32_t code, std::string& text) const { return BaseErrorText(code, text); }

    uint32_t versionMajor = 1;
    uint32_t versionMinor = 0;
    uint32_t versionRevision = 1;
    int32_t commentLineLimit = 50;
    char commentChar = '!';

    // Closes the file and restores every default.
    void ResetFile();

protected:
    bool Fail(const char* operation, int32_t code, int32_t& error) const;
    bool Succeed(const char* operation) const;

private:
    // One raw line without its line end; `end` is set instead at the end of
    // the file.
    int ReadRawLine(std::string& line, bool& end);
    int Flush();
    void Discard();

    int fd_ = -1;
    bool fromMemory_ = false;
    std::string memory_;
    int lockFd_ = -1;
    std::string target_;
    std::string tempPath_;
    std::string readBuffer_;
    std::vector<std::string> comments_;
    size_t readPos_ = 0;
    uint64_t bytesRead_ = 0;
    bool atEnd_ = false;
    std::string writeBuffer_;
    int64_t writeOffset_ = 0;
    int openReason_ = 0;
    OpenMode openMode_ = OpenMode::kClosed;
};

}  // namespace brumo
