// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of the current series in the data folder: every change is
// appended as one checksummed line (a new series with its subject, an
// instant, a cut back to fewer instants, "kept in a file"), so the cost of a
// jump stays one short append however long the series is. A new series
// starts the file afresh. The lines reach the disk through JournalSyncer.
//
// One station at a time owns the journal: an exclusive lock on the open file,
// held until Close() (the kernel drops it when the process dies).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ResultSet.h"
#include "core/SeriesRecorder.h"

namespace brumo {

class JournalSyncer;

class SeriesJournal final : public SeriesRecorder {
public:
    static constexpr const char* kFileName = "series.journal";

    enum class OpenResult { kOpened, kHeld, kFailed };

    // What a journal holds when read back.
    struct Contents {
        ResultSet series;
        // The series as it stands is kept in a result file.
        bool filed = false;
        // Complete records read; a torn or damaged tail is left out.
        size_t records = 0;
        // True when there is a jump that was never kept in a file.
        bool NeedsRecovery() const { return !filed && series.GetJumpCount() >= 1; }
    };

    SeriesJournal();
    ~SeriesJournal() override;
    SeriesJournal(const SeriesJournal&) = delete;
    SeriesJournal& operator=(const SeriesJournal&) = delete;

    // Opens (creating) the journal in `folder` (ending in '/') and takes its
    // lock; `error` is the errno of a failure. kHeld: another station has it.
    OpenResult Open(const std::string& folder, int& error);
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // What the open journal held when it was opened.
    const Contents& Found() const { return found_; }
    void Close();

    // Reads a journal's bytes back (a file that is not there reads empty).
    static Contents Parse(const std::string& bytes);

    bool Record(const ResultSet& series) override;
    bool MarkFiled() override;
    std::string FailureText() const override;
    // Waits until everything recorded so far is on the disk.
    bool WaitDurable();

    // One line of the journal, checksum and line end included.
    static std::string Line(const std::string& payload);

private:
    bool Append(const std::string& lines);
    static std::string Header(const ResultSet& series);

    int fd_ = -1;
    std::string path_;
    Contents found_;
    std::unique_ptr<JournalSyncer> syncer_;
    uint64_t ticket_ = 0;
    int lastError_ = 0;
    // What the file holds now; `known_` false after a failed write, so the
    // next record writes the whole series again.
    bool known_ = false;
    std::string header_;
    std::vector<uint32_t> instants_;
    bool filed_ = false;
};

}  // namespace brumo
