// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SeriesJournal.h"

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/RecoveredSeries.h"
#include "platform/LockHolder.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Keeps the current series in a locked file and decides, change by change, between appending lines
// and writing a whole new copy. Open() locks and parses what is there; Record(), RecordCapture()
// and MarkFiled() first let AtItsPlace() check that the path still names the open file, then go on
// to Append() or Rewrite(). known_ ties them together: it says whether the file may be appended
// to, so Fail() clears it and the next record goes through Rewrite(). JournalSyncer tickets,
// paired with jump counts in inFlight_, tell UnsafeJumps() how much has reached the disk.
constexpr int kOpenFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

bool WriteAll(int fd, const std::string& bytes, int& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so it is reported as EIO; going on would loop forever.
        // Part of `bytes` may be in the file by then.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// At most `limit` bytes of `fd` from its start; false (EFBIG) beyond.
bool ReadBounded(int fd, size_t limit, std::string& bytes, int& error) {
    bytes.clear();
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0) return true;
        // Checked before appending, so `bytes` never grows past `limit`, even when the file has
        // grown since its size was looked at.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            error = EFBIG;
            return false;
        }
        bytes.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

}  // namespace

SeriesJournal::SeriesJournal(JournalSyncer::SyncCall sync) : sync_(sync) {}

SeriesJournal::~SeriesJournal() {
    Close();
}

SeriesJournal::OpenResult SeriesJournal::Open(const std::string& folder, int& error,
                                              Access access) {
    Close();
    error = 0;
    refusal_ = Refusal::kNone;
    found_ = JournalContents{};
    damagedBytes_.clear();
    folder_ = folder;
    path_ = folder + kFileName;
    // A few turns: another station may make or replace the file between
    // our open and our lock.
    for (int turn = 0; turn < 8; ++turn) {
        bool writable = true;
        int fd = ::open(path_.c_str(), O_RDWR | kOpenFlags);
        if (fd < 0 && errno == ENOENT) {
            // Opened without a descriptor: IsOpen() and Writable() stay false and found_ is empty.
            if (access == Access::kRead) return OpenResult::kOpened;  // nothing to read
            fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0600);
            // Another station made the file between the two opens; the next turn opens that one.
            if (fd < 0 && errno == EEXIST) continue;
            if (fd >= 0) AtomicFile::SyncFolder(folder_);
        }
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            const int writeError = errno;
            // Reading may still be allowed. When the file does not exist either, it was the
            // creation that failed, so that earlier errno is the one reported. Otherwise it is
            // kept in lastError_, because kReadOnly returns with `error` at 0 and OpenText() needs
            // a reason to show.
            fd = ::open(path_.c_str(), O_RDONLY | kOpenFlags);
            if (fd < 0 && errno == ENOENT) {
                error = writeError;  // cannot be made here
                return OpenResult::kFailed;
            }
            writable = false;
            lastError_ = writeError;
        }
        if (fd < 0) {
            error = errno;
            // O_NOFOLLOW turns a link in the last part of the path into ELOOP.
            if (error == ELOOP) {
                refusal_ = Refusal::kLink;
                return OpenResult::kRefused;
            }
            return OpenResult::kFailed;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            error = errno;
            ::close(fd);
            return OpenResult::kFailed;
        }
        // Judged by the open descriptor and not by the path, so what is checked is what will be
        // read. Nothing has been read up to here.
        if (!S_ISREG(st.st_mode)) refusal_ = Refusal::kNotRegular;
        else if (st.st_uid != ::geteuid()) refusal_ = Refusal::kOwner;
        else if (static_cast<uint64_t>(st.st_size) > kMaxBytes) refusal_ = Refusal::kTooLarge;
        if (refusal_ != Refusal::kNone) {
            ::close(fd);
            return OpenResult::kRefused;
        }
        // A read-only open takes a shared lock: several readers can hold it together, but none
        // beside a measuring station, whose lock is exclusive. LOCK_NB reports a busy file at once
        // instead of waiting for the other station to end.
        if (::flock(fd, (writable ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) return OpenResult::kFailed;
            holder_ = LockHolder::Of(st.st_dev, st.st_ino);
            return OpenResult::kHeld;
        }
        struct stat now {};
        // Rewrite() in another station renames a new file over this path. A lock on the old inode
        // would then succeed without keeping anyone out of the new file, so device and inode have
        // to match what the path names now.
        if (::stat(path_.c_str(), &now) != 0 || now.st_dev != st.st_dev ||
            now.st_ino != st.st_ino) {
            ::close(fd);  // replaced meanwhile: the lock guards nothing
            continue;
        }
        std::string bytes;
        if (!ReadBounded(fd, kMaxBytes, bytes, error)) {
            ::close(fd);
            if (error == EFBIG) refusal_ = Refusal::kTooLarge;
            return error == EFBIG ? OpenResult::kRefused : OpenResult::kFailed;
        }
        // From here the descriptor belongs to the object and Close() releases it; the error paths
        // above each had to close it themselves.
        Adopt(fd);
        writable_ = writable;
        found_ = Parse(bytes);
        if (found_.Damaged()) damagedBytes_ = std::move(bytes);
        // What it holds is written anew, as a whole, at the first record: the
        // file is never appended to after a torn or damaged line.
        known_ = false;
        latest_ = found_.series;
        terms_ = found_.terms;
        // Kept so that Record() can tell whether the series it is given continues the one read
        // here.
        start_ = JournalFormat::Start(latest_, terms_);
        filed_ = found_.filed;
        // What was read from the file counts as durable.
        jumps_ = durableJumps_ = latest_.GetJumpCount();
        return writable ? OpenResult::kOpened : OpenResult::kReadOnly;
    }
    error = EAGAIN;
    return OpenResult::kFailed;
}

void SeriesJournal::Adopt(int fd) {
    // The order matters: the syncer's thread uses fd_ until its destructor has joined it. Closing
    // first could let that thread sync a closed descriptor, or another file that was given the
    // same number.
    syncer_.reset();  // the last sync of the file it replaces happens here
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
    syncer_ = std::make_unique<JournalSyncer>(fd_, sync_);
    // A new syncer counts its tickets from 0 again, so pairs made with the old one would be
    // compared with the wrong numbers.
    inFlight_.clear();
    ticket_ = 0;
}

void SeriesJournal::Close() {
    if (fd_ < 0) return;
    syncer_.reset();  // the last sync happens here
    ::close(fd_);     // and with it the lock
    fd_ = -1;
    writable_ = false;
    known_ = false;
    heldByOther_ = false;
    captures_.clear();
    latest_ = ResultSet{};
}

void SeriesJournal::Fail(int error) {
    lastError_ = error;
    known_ = false;  // the next record writes a whole new copy
}

// True means that the caller may write: by appending if known_ is still set, otherwise through
// Rewrite(), which puts a new file at the path. False means that this call must leave the path
// alone, because another station holds the file or the series in it could not be filed.
bool SeriesJournal::AtItsPlace() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) {
        heldByOther_ = false;
        return true;
    }
    // Deleted or replaced under the station. What is there now is another
    // station's while it is locked; a series in an unlocked one that was
    // never saved is filed before the station's own takes the place.
    if (::lstat(path_.c_str(), &st) == 0) {
        const int other = ::open(path_.c_str(), O_RDONLY | kOpenFlags);
        if (other >= 0) {
            if (::flock(other, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                ::close(other);
                heldByOther_ = true;
                lastError_ = EWOULDBLOCK;
                return false;
            }
            struct stat ost {};
            std::string bytes;
            int error = 0;
            // The same limits as in Open(): only a regular file of this user, within kMaxBytes, is
            // parsed.
            if (::fstat(other, &ost) == 0 && S_ISREG(ost.st_mode) && ost.st_uid == ::geteuid() &&
                ReadBounded(other, kMaxBytes, bytes, error)) {
                const JournalContents theirs = Parse(bytes);
                std::string kept;
                int32_t code = 0;
                if (theirs.NeedsRecovery() &&
                    !RecoveredSeries::Write(folder_, theirs.series, kept, code)) {
                    ::close(other);
                    // A code that is not positive is no errno, and FailureText() passes lastError_
                    // to strerror(), so EIO stands in for it.
                    lastError_ = code > 0 ? code : EIO;
                    return false;
                }
            }
            ::close(other);
        }
    }
    heldByOther_ = false;
    known_ = false;
    // Removed by the station itself after its series was saved: no news.
    if (!std::exchange(retired_, false)) {
        notice_ = Tr("Messages", "計測の記録ファイルがなくなっていたため、作り直しました: ") + path_;
    }
    return true;
}

// Builds the complete file in memory: the start line, one line per instant, breaks, drops,
// captures that are still pending and, for a saved series, the closing "K". The old journal stays
// untouched until the rename, so a failure before that costs nothing already recorded.
bool SeriesJournal::Rewrite(const ResultSet& series, const SeriesTerms& terms, bool filed) {
    std::string bytes = JournalFormat::Line(JournalFormat::Start(series, terms));
    // Only a size estimate that spares repeated growth; longer lines still fit.
    bytes.reserve(bytes.size() + series.instants.size() * 24);
    for (size_t i = 0; i < series.instants.size(); ++i) {
        bytes += JournalFormat::Line(JournalFormat::Instant(i, series.instants[i]));
    }
    if (!series.breaks.empty()) bytes += JournalFormat::Line(JournalFormat::Breaks(series.breaks));
    if (!series.drops.empty()) bytes += JournalFormat::Line(JournalFormat::Drops(series.drops));
    // Captures that have been applied are not written again as pending ones.
    if (capturesApplied_) captures_.clear();
    for (const auto& [user, time] : captures_) {
        bytes += JournalFormat::Line(JournalFormat::Capture(user, time));
    }
    if (filed) bytes += JournalFormat::Line("K");
    // Written, synced and locked before it takes the journal's name, so no
    // other station can ever take a copy in between; its descriptor stays
    // the journal's.
    std::string name;
    int error = 0;
    const int fd = AtomicFile::Begin(path_, name, error, false);
    if (fd < 0) {
        Fail(error);
        return false;
    }
    // Each step runs only if the one before it succeeded. The comma expressions save errno right
    // after the failing call, before unlink() or close() can change it, and then yield false;
    // WriteAll() sets `error` itself.
    const bool written = WriteAll(fd, bytes, error) && (sync_(fd) == 0 || (error = errno, false)) &&
                         (::flock(fd, LOCK_EX | LOCK_NB) == 0 || (error = errno, false));
    bool renamed = false;
    if (written) AtomicFile::Install(name, path_, error, renamed);
    if (!renamed) {
        if (!written) ::unlink(name.c_str());  // (a failed rename removed it already)
        ::close(fd);
        Fail(error);
        return false;
    }
    // Once renamed, the new file is the journal whatever `error` says, so its descriptor is
    // adopted first. Install() can report an error with `renamed` true; known_ then stays false
    // and the next record writes another copy.
    Adopt(fd);
    writable_ = true;
    if (error != 0) {
        Fail(error);
        return false;
    }
    known_ = true;
    capturesApplied_ = false;
    lastError_ = 0;
    heldByOther_ = false;
    filed_ = filed;
    // The copy was synced before the rename, so all its jumps count as durable without a ticket.
    durableJumps_ = series.GetJumpCount();
    return true;
}

// Needs known_ to be true. After Rewrite() the descriptor's offset stands at the end of the copy
// just written through it. After Open() it is still 0, since ReadBounded() uses pread(), and
// writing there would overwrite the start of the file.
bool SeriesJournal::Append(const std::string& lines) {
    int error = 0;
    if (!WriteAll(fd_, lines, error)) {
        Fail(error);
        return false;
    }
    // Requested only after the write, because a sync covers just what was written before it. The
    // jump count stored with the ticket becomes durableJumps_ once that ticket is durable.
    ticket_ = syncer_->Request();
    inFlight_.emplace_back(ticket_, jumps_);
    lastError_ = 0;
    return true;
}

// Compares the given series with latest_ and appends only the difference. With instants 100, 200,
// 300 held and 100, 200, 350, 400 given, `common` is 2: a cut to 2 is written, followed by
// instants 2 and 3. Another start line means another series and leads to a whole new copy.
bool SeriesJournal::Record(const ResultSet& series, const SeriesTerms& terms) {
    if (!Writable()) return false;
    jumps_ = series.GetJumpCount();
    const std::string start = JournalFormat::Start(series, terms);
    const bool sameSeries = start == start_;
    // The series the journal is to hold from now on, whatever the file says.
    size_t common = 0;
    if (sameSeries) {
        common = static_cast<size_t>(std::mismatch(latest_.instants.begin(), latest_.instants.end(),
                                                   series.instants.begin(), series.instants.end())
                                         .first -
                                     latest_.instants.begin());
    }
    // Taken before latest_ is changed below; the cut line depends on the old length.
    const size_t before = latest_.instants.size();
    const bool newBreaks = sameSeries && latest_.breaks != series.breaks;
    const bool newDrops = sameSeries && latest_.drops != series.drops;
    // latest_ is brought up to date before the file is touched, so if writing fails, a later
    // Rewrite() still has these changes.
    if (sameSeries) {
        latest_.breaks = series.breaks;
        latest_.drops = series.drops;
        latest_.instants.resize(common);
        latest_.instants.insert(latest_.instants.end(),
                                series.instants.begin() + static_cast<std::ptrdiff_t>(common),
                                series.instants.end());
    } else {
        latest_ = series;
        terms_ = terms;
        start_ = start;
    }
    if (!AtItsPlace()) return false;
    // Syncs run in the background, so their errors surface here, at the next record. Fail() clears
    // known_, which makes the next line write everything again.
    if (int e = syncer_->LastError(); e != 0) Fail(e);  // what was appended may not be on the disk
    if (!known_ || !sameSeries) return Rewrite(latest_, terms_, false);
    std::string lines;
    // The lines are collected and handed over together. "D" goes first, ahead of the changes to
    // the series, and tells that the captures recorded so far have been applied.
    if (capturesApplied_) lines += JournalFormat::Line("D");
    if (common < before) lines += JournalFormat::Line(JournalFormat::Cut(common));
    for (size_t i = common; i < series.instants.size(); ++i) {
        lines += JournalFormat::Line(JournalFormat::Instant(i, series.instants[i]));
    }
    if (newBreaks) lines += JournalFormat::Line(JournalFormat::Breaks(series.breaks));
    if (newDrops) lines += JournalFormat::Line(JournalFormat::Drops(series.drops));
    if (lines.empty()) return true;
    if (!Append(lines)) return false;
    // Cleared only after the append succeeded; until then the flag still tells Rewrite() to leave
    // these captures out.
    if (capturesApplied_) captures_.clear();
    capturesApplied_ = false;
    if (common < before || common < series.instants.size()) filed_ = false;
    return true;
}

bool SeriesJournal::RecordCapture(uint8_t user, uint32_t timeUs) {
    if (!Writable()) return false;
    // Added before the file is touched, so a failed append still leaves it in memory, where
    // Rewrite() takes its capture lines from.
    captures_.emplace_back(user, timeUs);
    if (!AtItsPlace()) return false;
    if (!known_) return Rewrite(latest_, terms_, false);
    if (!Append(JournalFormat::Line(JournalFormat::Capture(user, timeUs)))) return false;
    filed_ = false;
    return true;
}

// Tries the cheapest way first: nothing if the mark is there already, one "K" line if the file can
// be appended to, a whole copy ending in "K" if not. When writing fails, Retire() removes the
// journal instead. After an append, true means written but perhaps not yet synced; WaitDurable()
// waits for that.
bool SeriesJournal::MarkFiled() {
    if (!Writable()) return false;
    if (!AtItsPlace()) return false;
    if (known_ && filed_) return true;
    if (known_ ? Append(JournalFormat::Line("K")) : Rewrite(latest_, terms_, true)) {
        filed_ = true;
        return true;
    }
    return Retire();
}

bool SeriesJournal::Retire() {
    // The series is in its file, but the journal cannot say so (a full
    // disk): left as it is, the next start would offer the jumps it held
    // before the disk filled as an unsaved series, and file them. Without a
    // journal there is nothing to offer; removing a file needs no space.
    struct stat st {};
    // Compared once more right before the unlink, so that a file another station has put at this
    // path is not the one removed.
    if (::stat(path_.c_str(), &st) != 0 || st.st_dev != dev_ || st.st_ino != ino_) return false;
    if (::unlink(path_.c_str()) != 0) return false;
    AtomicFile::SyncFolder(folder_);
    // Lets AtItsPlace() find the file gone at the next record without a notice to the operator.
    // The unlinked file stays open until Rewrite() or Close() replaces or closes it.
    retired_ = true;
    known_ = false;  // the next series begins a new copy
    filed_ = true;
    lastError_ = 0;
    inFlight_.clear();
    return true;
}

// With tickets 4 and 5 in flight for 10 and 11 jumps and ticket 4 durable, durableJumps_ becomes
// 10 and 1 jump is at risk. That is reported only while something is failing; a sync merely on its
// way counts as 0. Without a writable journal every jump is at risk.
uint32_t SeriesJournal::UnsafeJumps() {
    if (!Writable()) return jumps_;
    const uint64_t durable = syncer_->DurableTicket();
    while (!inFlight_.empty() && inFlight_.front().first <= durable) {
        durableJumps_ = inFlight_.front().second;
        inFlight_.pop_front();
    }
    const bool failing = lastError_ != 0 || heldByOther_ || syncer_->LastError() != 0;
    if (!failing) return 0;
    // A cut can leave fewer jumps than were durable before; the unsigned subtraction would then
    // wrap to a huge number.
    return jumps_ > durableJumps_ ? jumps_ - durableJumps_ : 0;
}

// After Rewrite() ticket_ is 0, so this returns without waiting, the copy being synced already. It
// is false after a failure, and also right after Open(), until a first copy has been written.
bool SeriesJournal::WaitDurable() {
    if (!Writable() || !syncer_) return false;
    return known_ && syncer_->WaitDurable(ticket_);
}

std::string SeriesJournal::FailureText() const {
    if (heldByOther_) {
        return Tr("Messages", "別の BrumoTimerQv か brumotimer-cli が計測中です (") + path_ +
               Tr("Messages", ")。\r\nこのウィンドウの計測は保存するまで記録されません。");
    }
    return Tr("Messages", "計測の記録ファイル\r\n(") + path_ +
           Tr("Messages", ")\r\nに書き込めません。[") + std::to_string(lastError_) + "]\r\n" +
           std::strerror(lastError_);
}

// The errno shown depends on the result: kReadOnly takes the one Open() left in lastError_,
// kFailed the caller's `error`. kHeld names the holder if known, and kRefused explains itself from
// refusal_, so this has to be called before another Open() resets that.
std::string SeriesJournal::OpenText(OpenResult result, int error, bool forMeasuring) const {
    const std::string tail =
        forMeasuring ? Tr("Messages", "\r\n計測はできますが、保存するまで結果は記録されません。")
                     : std::string();
    switch (result) {
        case OpenResult::kOpened:
            return std::string();
        case OpenResult::kHeld:
            return Tr("Messages", "別の BrumoTimerQv か brumotimer-cli が計測中です (") + path_ +
                   (holder_.empty() ? std::string() : "; " + holder_) + Tr("Messages", ")。") + tail;
        case OpenResult::kReadOnly:
            return Tr("Messages", "計測の記録ファイル\r\n(") + path_ +
                   Tr("Messages", ")\r\nは読み取り専用です。[") + std::to_string(lastError_) +
                   "]\r\n" + std::strerror(lastError_) + tail;
        case OpenResult::kRefused: {
            const char* why = "";
            switch (refusal_) {
                case Refusal::kLink:
                    why = BRUMO_TR_NOOP("Messages", "シンボリックリンクです。");
                    break;
                case Refusal::kNotRegular:
                    why = BRUMO_TR_NOOP("Messages", "通常のファイルではありません。");
                    break;
                case Refusal::kOwner:
                    why = BRUMO_TR_NOOP("Messages", "ほかのユーザーのファイルです。");
                    break;
                case Refusal::kTooLarge:
                    why = BRUMO_TR_NOOP("Messages", "計測の記録としては大きすぎます。");
                    break;
                case Refusal::kNone:
                    break;
            }
            return Tr("Messages", "計測の記録ファイル\r\n(") + path_ + ")\r\n" +
                   Tr("Messages", why) +
                   Tr("Messages", "このファイルは読みも書きもしません。") + tail;
        }
        case OpenResult::kFailed:
            break;
    }
    return Tr("Messages", "計測の記録ファイル\r\n(") + path_ +
           Tr("Messages", ")\r\nがオープンできません。[") + std::to_string(error) + "]\r\n" +
           std::strerror(error) + tail;
}

}  // namespace brumo
