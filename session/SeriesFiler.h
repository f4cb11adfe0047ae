// SPDX-License-Identifier: GPL-3.0-or-later
// The station's series as result files, for the window and the command line
// alike: saved where the operator chose, and unsaved series filed in the data
// folder's "recovered" folder before anything replaces them (and the series
// a start-up finds in the journal and does not take back).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "core/SeriesFiling.h"
#include "core/SeriesIndex.h"
#include "files/SeriesJournal.h"

namespace brumo {

// A result file written off the owning thread: where, or why not.
struct WrittenFile {
    bool ok = false;
    std::string path;     // the file written (or tried)
    std::string failure;  // the operator's text when it failed
};

class SeriesFiler final : public SeriesFiling {
public:
    explicit SeriesFiler(std::string dataFolder = {}) : dataFolder_(std::move(dataFolder)) {}
    // Waits for a write under way.
    ~SeriesFiler() override;
    SeriesFiler(const SeriesFiler&) = delete;
    SeriesFiler& operator=(const SeriesFiler&) = delete;
    // The data folder the settings were found in ("recovered" goes there).
    void SetDataFolder(std::string dataFolder) { dataFolder_ = std::move(dataFolder); }

    bool SaveAs(const ResultSet& series, const SeriesTerms& terms, const std::string& path,
                std::string& failure) override;
    void Written(const ResultSet& series, const SeriesTerms& terms,
                 const std::string& path) override {
        Remember(series, terms, path);
    }
    bool Keep(const ResultSet& series, const SeriesTerms& terms, std::string& where,
              std::string& failure) override;
    std::string TakeNotice() override { return std::exchange(notice_, std::string()); }
    // Where every file written (and every file loaded) is remembered: the
    // athlete library, or none.
    void SetIndex(SeriesIndex* index) { index_ = index; }
    // `series` was saved: its result file is there and remembered.
    bool Saved(const ResultSet& series) const { return index_ != nullptr && index_->Holds(series); }
    // A result file the station loaded: remembered when it is not yet.
    void Loaded(const ResultSet& series, const std::string& path);

    // Writes `series` as `name` in `folder` (made when missing; another free
    // name when one is there, unless `replace`: a file written before is
    // written again) and syncs it, on a thread of its own, one write at a
    // time; `ended` runs on that thread once it has (the session posts the
    // outcome to its owning thread). False, and nothing starts, while a
    // write is under way.
    bool WriteAway(ResultSet series, std::string folder, std::string name, bool replace,
                   std::function<void()> ended);
    bool Writing() const { return writing_.load(); }
    // The outcome of the write that ended (after `ended`).
    WrittenFile TakeWritten();
    // The write itself, on the calling thread.
    static WrittenFile WriteFree(const ResultSet& series, const std::string& folder,
                                 const std::string& name, bool replace);

    // What a journal found at the start held and was not taken back: its
    // series into `path` (empty: "recovered"), the damaged journal itself
    // beside it, and the journal marked filed. `where` is the file written,
    // `said` the operator's text of what happened (where it went, which line
    // was damaged, a journal that could not be marked, or why it failed).
    bool KeepFound(SeriesJournal& journal, std::string& said, const std::string& path = {},
                   std::string* where = nullptr);
    // A damaged journal's bytes kept in "recovered" before its series is
    // taken back and the journal written anew; `said` names the copy.
    bool KeepDamaged(const SeriesJournal& journal, std::string& said);
    // The operator's words on a damaged journal (which line, what was left out).
    static std::string DamageText(const JournalContents& found);

private:
    // Remembers a file written; a failure is news once (the index keeps the
    // file to record later).
    void Remember(const ResultSet& series, const SeriesTerms& terms, const std::string& path);

    std::string dataFolder_;
    SeriesIndex* index_ = nullptr;
    std::string notice_;
    bool indexFailing_ = false;
    std::thread writer_;
    std::atomic<bool> writing_{false};
    WrittenFile written_;  // the writer's, until it is joined
};

}  // namespace brumo
