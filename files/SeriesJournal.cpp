// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SeriesJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "files/JournalSyncer.h"
#include "platform/ErrorNumberText.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

uint32_t Checksum(const char* data, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<uint8_t>(data[i]);
        h *= 16777619u;
    }
    return h;
}

std::string Hex(const std::string& bytes) {
    if (bytes.empty()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool FromHex(const std::string& text, std::string& bytes) {
    bytes.clear();
    if (text == "-") return true;
    if (text.size() % 2 != 0) return false;
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// A whole unsigned decimal of at most `max`.
bool Number(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        if (v > (UINT64_MAX - 9) / 10) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

std::vector<std::string> Words(const std::string& payload) {
    std::vector<std::string> words;
    std::istringstream in(payload);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Applies one record to `c`; false for a record that makes no sense here.
bool Apply(const std::string& payload, SeriesJournal::Contents& c, bool& begun) {
    const std::vector<std::string> w = Words(payload);
    if (w.empty()) return false;
    uint64_t v = 0;
    if (w[0] == "B" && w.size() == 12) {
        ResultSet s;
        for (size_t i = 0; i < 6; ++i) {
            if (!Number(w[1 + i], 255, v)) return false;
            s.startTime[i] = static_cast<uint8_t>(v);
        }
        if (!Number(w[7], UINT32_MAX, v)) return false;
        s.subjectNumber = static_cast<uint32_t>(v);
        if (!Number(w[8], UINT32_MAX, v)) return false;
        const uint32_t bits = static_cast<uint32_t>(v);
        std::memcpy(&s.subjectWeightKg, &bits, sizeof bits);
        if (!Number(w[9], UINT32_MAX, v)) return false;
        s.trialNumber = static_cast<uint32_t>(v);
        if (!Number(w[10], UINT32_MAX, v)) return false;
        s.instantCapacity = static_cast<uint32_t>(v);
        if (!FromHex(w[11], s.subjectName)) return false;
        c.series = std::move(s);
        c.filed = false;
        begun = true;
        return true;
    }
    if (!begun) return false;
    if (w[0] == "T" && w.size() == 2) {
        if (!Number(w[1], UINT32_MAX, v)) return false;
        c.series.AppendInstant(static_cast<uint32_t>(v));
        c.filed = false;
        return true;
    }
    if (w[0] == "R" && w.size() == 2) {
        if (!Number(w[1], c.series.instants.size(), v)) return false;
        c.series.instants.resize(static_cast<size_t>(v));
        c.filed = false;
        return true;
    }
    if (w[0] == "K" && w.size() == 1) {
        c.filed = true;
        return true;
    }
    return false;
}

}  // namespace

SeriesJournal::SeriesJournal() = default;

SeriesJournal::~SeriesJournal() {
    Close();
}

std::string SeriesJournal::Line(const std::string& payload) {
    char sum[16];
    std::snprintf(sum, sizeof sum, " #%08" PRIx32 "\n", Checksum(payload.data(), payload.size()));
    return payload + sum;
}

SeriesJournal::Contents SeriesJournal::Parse(const std::string& bytes) {
    Contents c;
    bool begun = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) break;  // torn: the write never finished
        const std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        const size_t mark = line.rfind(" #");
        if (mark == std::string::npos || line.size() - mark != 10) break;
        const std::string payload = line.substr(0, mark);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%08" PRIx32,
                      Checksum(payload.data(), payload.size()));
        if (line.compare(mark + 2, 8, expected) != 0) break;  // damaged: trust nothing after it
        Contents next = c;
        if (!Apply(payload, next, begun)) break;
        c = std::move(next);
        ++c.records;
    }
    return c;
}

SeriesJournal::OpenResult SeriesJournal::Open(const std::string& folder, int& error) {
    Close();
    error = 0;
    path_ = folder + kFileName;
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return OpenResult::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? OpenResult::kHeld : OpenResult::kFailed;
    }
    std::string bytes;
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ::close(fd);
            return OpenResult::kFailed;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        at += n;
    }
    fd_ = fd;
    found_ = Parse(bytes);
    // The file now continues from what was read; a torn tail is cut off so
    // that new lines never follow half a line.
    known_ = found_.records > 0;
    if (known_) {
        header_ = Header(found_.series);
        instants_ = found_.series.instants;
        filed_ = found_.filed;
    }
    size_t good = 0;
    for (size_t i = 0, lines = 0; lines < found_.records; ++lines) {
        i = bytes.find('\n', i) + 1;
        good = i;
    }
    if (good < bytes.size() && ::ftruncate(fd_, static_cast<off_t>(good)) != 0) known_ = false;
    syncer_ = std::make_unique<JournalSyncer>(fd_);
    return OpenResult::kOpened;
}

void SeriesJournal::Close() {
    if (fd_ < 0) return;
    syncer_.reset();  // the last sync happens here
    ::close(fd_);     // and with it the lock
    fd_ = -1;
    known_ = false;
    instants_.clear();
}

std::string SeriesJournal::Header(const ResultSet& s) {
    uint32_t bits = 0;
    std::memcpy(&bits, &s.subjectWeightKg, sizeof bits);
    char head[160];
    std::snprintf(head, sizeof head,
                  "B %u %u %u %u %u %u %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32 " ",
                  s.startTime[0], s.startTime[1], s.startTime[2], s.startTime[3], s.startTime[4],
                  s.startTime[5], s.subjectNumber, bits, s.trialNumber, s.instantCapacity);
    return head + Hex(s.subjectName);
}

bool SeriesJournal::Append(const std::string& lines) {
    size_t done = 0;
    while (done < lines.size()) {
        const ssize_t n = ::write(fd_, lines.data() + done, lines.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            lastError_ = n < 0 ? errno : EIO;
            known_ = false;  // the next record starts the file afresh
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ticket_ = syncer_->Request();
    lastError_ = 0;
    return true;
}

bool SeriesJournal::Record(const ResultSet& series) {
    if (fd_ < 0) return false;
    const std::string header = Header(series);
    std::string lines;
    size_t common = 0;
    if (!known_ || header != header_) {
        // A new series: the old one was saved or given up, so the file restarts.
        if (::ftruncate(fd_, 0) != 0) {
            lastError_ = errno;
            known_ = false;
            return false;
        }
        lines = Line(header);
        instants_.clear();
        filed_ = false;
    } else {
        common = static_cast<size_t>(std::mismatch(instants_.begin(), instants_.end(),
                                                   series.instants.begin(), series.instants.end())
                                         .first -
                                     instants_.begin());
        if (common < instants_.size()) lines += Line("R " + std::to_string(common));
    }
    for (size_t i = common; i < series.instants.size(); ++i) {
        lines += Line("T " + std::to_string(series.instants[i]));
    }
    if (lines.empty()) return true;
    if (!Append(lines)) return false;
    known_ = true;
    header_ = header;
    // What the file holds now: the common part plus the lines just appended.
    instants_.resize(common);
    instants_.insert(instants_.end(), series.instants.begin() + static_cast<std::ptrdiff_t>(common),
                     series.instants.end());
    filed_ = false;
    return true;
}

bool SeriesJournal::MarkFiled() {
    if (fd_ < 0) return false;
    if (filed_ && known_) return true;
    if (!known_) return false;
    if (!Append(Line("K"))) return false;
    filed_ = true;
    return true;
}

bool SeriesJournal::WaitDurable() {
    if (fd_ < 0 || !syncer_) return false;
    return syncer_->WaitDurable(ticket_);
}

std::string SeriesJournal::FailureText() const {
    std::string text = Tr("Messages", "計測の記録ファイル\r\n(") + path_ +
                       Tr("Messages", ")\r\nに書き込めません。[") + std::to_string(lastError_) +
                       "]\r\n" + std::strerror(lastError_);
    return text;
}

}  // namespace brumo
