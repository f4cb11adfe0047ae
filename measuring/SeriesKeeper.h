// SPDX-License-Identifier: GPL-3.0-or-later
// Where the controller's series is kept: the journal's record after every
// change (its failure said once, the jumps not yet safe as a standing
// warning), the result file it is saved to, and the "recovered" folder its
// unsaved jumps are filed into before anything replaces them. Works on the
// station document's series through core's SeriesRecorder and SeriesFiling.
// Owning thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/SeriesFiling.h"
#include "core/SeriesRecorder.h"
#include "core/StationDocument.h"
#include "measuring/ControllerHost.h"

namespace brumo {

class SeriesKeeper {
public:
    SeriesKeeper(StationDocument& document, ControllerHost& host) : doc_(document), host_(host) {}

    // Where every change is written down (none: nothing is); where series
    // are saved and unsaved jumps filed (none: nothing saves).
    void SetRecorder(SeriesRecorder* recorder) { recorder_ = recorder; }
    void SetFiling(SeriesFiling* filing) { filing_ = filing; }
    // The terms the current series is recorded with.
    SeriesTerms Terms() const;

    // The series recorded as it is now (not while held).
    void Journal();
    // The series recorded as kept in a file.
    void JournalFiled();
    // A capture written down as it arrives, before it is applied.
    void RecordCapture(uint32_t user, uint32_t timeUs);
    // Held captures applied: recorded once at the end (`Hold(false)`).
    // Returns whether records were held before.
    bool Hold(bool held);
    void CapturesApplied();

    // Files the series' unsaved jumps (`unsaved`) before it is replaced;
    // false (said) when they could not be filed and the series must stay.
    bool ArchiveUnsaved(bool unsaved);
    enum class SaveOutcome { kSaved, kFailed, kNoJump };
    // Saves the series to `path` (a series without a jump is never
    // written: said); a failure is said.
    SaveOutcome SaveAs(const std::string& path);
    // The front end wrote the series, as it was under `terms`, to `path`.
    void Written(const std::string& path, const SeriesTerms& terms);

private:
    void ShowFailure(bool ok);
    void ShowNews();

    StationDocument& doc_;
    ControllerHost& host_;
    SeriesRecorder* recorder_ = nullptr;
    SeriesFiling* filing_ = nullptr;
    bool failing_ = false;
    bool held_ = false;  // applying held replies: one record at the end
};

}  // namespace brumo
