// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of the current series in the data folder: every change is
// appended as one checksummed line (JournalFormat), so the cost of a jump
// stays one short append however long the series is. The lines reach the
// disk through JournalSyncer.
//
// The good copy is never shortened: a new series, a repair after a failed
// write or sync, and a journal that was deleted or replaced under the
// station are written as a whole new copy beside it, synced, and renamed
// over it (the folder synced after). Reading never changes the file.
//
// It is the user's own file or nothing: a link, a device, a file of another
// owner or one too large to be a journal is refused, never read or written.
//
// One station at a time owns the journal: an exclusive lock on the open file,
// held until Close() (the kernel drops it when the process dies).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ResultSet.h"
#include "core/SeriesRecorder.h"
#include "files/JournalFormat.h"
#include "files/JournalSyncer.h"

namespace brumo {

class SeriesJournal final : public SeriesRecorder {
public:
    static constexpr const char* kFileName = "series.journal";
    // Far beyond any series (100,000 jumps take about 5 MB).
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    // kWrite makes the journal when there is none; kRead only reads one that
    // is there (and may mark it filed when it can be written).
    enum class Access { kWrite, kRead };
    enum class OpenResult {
        kOpened,    // read, and writable
        kReadOnly,  // read; it cannot be written (a read-only folder, file or file system)
        kHeld,      // another station has it
        kRefused,   // not the user's regular file: left alone
        kFailed,    // an error; see the errno
    };

    explicit SeriesJournal(JournalSyncer::SyncCall sync = &::fdatasync);
    ~SeriesJournal() override;
    SeriesJournal(const SeriesJournal&) = delete;
    SeriesJournal& operator=(const SeriesJournal&) = delete;

    // Opens the journal in `folder` (ending in '/') and takes its lock;
    // `error` is the errno of a failure.
    OpenResult Open(const std::string& folder, int& error, Access access = Access::kWrite);
    bool IsOpen() const { return fd_ >= 0; }
    bool Writable() const { return fd_ >= 0 && writable_; }
    const std::string& Path() const { return path_; }
    // What the journal held when it was opened, and its bytes when damaged
    // (to be kept beside the series recovered from it).
    const JournalContents& Found() const { return found_; }
    const std::string& DamagedBytes() const { return damagedBytes_; }
    // The operator's text for what Open returned (`forMeasuring`: the
    // station goes on measuring without a journal).
    std::string OpenText(OpenResult result, int error, bool forMeasuring) const;
    void Close();

    static JournalContents Parse(const std::string& bytes) { return JournalFormat::Parse(bytes); }

    bool Record(const ResultSet& series, const SeriesTerms& terms) override;
    bool RecordCapture(uint8_t user, uint32_t timeUs) override;
    void CapturesApplied() override { capturesApplied_ = true; }
    bool MarkFiled() override;
    uint32_t UnsafeJumps() override;
    std::string FailureText() const override;
    std::string TakeNotice() override { return std::exchange(notice_, std::string()); }
    // Waits until everything recorded so far is on the disk.
    bool WaitDurable();

private:
    enum class Refusal { kNone, kLink, kNotRegular, kOwner, kTooLarge };

    bool Append(const std::string& lines);
    // The whole series as a new copy renamed over the journal.
    bool Rewrite(const ResultSet& series, const SeriesTerms& terms, bool filed);
    // False when the path no longer names the open file and it cannot be
    // taken back (another station holds what is there now).
    bool AtItsPlace();
    void Adopt(int fd);
    void Fail(int error);
    // Removes the journal of a series that is saved when it cannot be
    // marked so; false when it is not the station's own file at its place.
    bool Retire();

    JournalSyncer::SyncCall sync_;
    int fd_ = -1;
    bool writable_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::string folder_;
    std::string path_;
    JournalContents found_;
    std::string damagedBytes_;
    Refusal refusal_ = Refusal::kNone;
    std::unique_ptr<JournalSyncer> syncer_;
    uint64_t ticket_ = 0;
    int lastError_ = 0;
    bool heldByOther_ = false;
    std::string holder_;  // who held it at the last open ("pid N, NAME"), if known
    bool retired_ = false;
    std::string notice_;
    // What the file holds now; `known_` false after a failure, so that the
    // next record writes the whole series as a new copy.
    bool known_ = false;
    std::string start_;
    ResultSet latest_;
    SeriesTerms terms_;
    bool filed_ = false;
    std::vector<std::pair<uint8_t, uint32_t>> captures_;
    bool capturesApplied_ = false;
    // Jumps in the last series recorded, and in what is known durable.
    uint32_t jumps_ = 0;
    uint32_t durableJumps_ = 0;
    std::deque<std::pair<uint64_t, uint32_t>> inFlight_;
};

}  // namespace brumo
