// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/StationSession.h"

#include <algorithm>

#include "platform/PersonName.h"

namespace brumo {

StationSession::StationSession(CBrumoTimerQvDoc& document, ControllerHost& host, ReplySink& sink,
                               const PortCatalog* catalog)
    : doc_(document), host_(host), filer_(document.dataFolder), controller_(document, host, sink) {
    if (catalog != nullptr) controller_.SetPortCatalog(catalog);
    controller_.SetFiling(&filer_);
}

bool StationSession::Renew() {
    doc_.StoreSettings();
    return doc_.OnNewDocument();
}

void StationSession::TakeWholeName(const std::string& whole) {
    if (PersonName::Belongs(whole, doc_.settings.subjectName)) doc_.settings.personName = whole;
}

void StationSession::SetFlightLimits(double maxSeconds, double steppedOffSeconds) {
    double limit = maxSeconds;
    if (arming_.On() || doc_.rebound) limit = std::min(limit, steppedOffSeconds);
    if (limit > 0 && limit < 4294.0) controller_.SetFlightLimitUs(static_cast<uint32_t>(limit * 1e6));
}

StationSession::JournalTaken StationSession::TakeJournal(ReadOnlyJournal readOnly,
                                                         std::string& said) {
    said.clear();
    int error = 0;
    const SeriesJournal::OpenResult result = journal_.Open(doc_.dataFolder, error);
    const bool sayReadOnly = readOnly == ReadOnlyJournal::kSayNowAndSkip;
    if (result != SeriesJournal::OpenResult::kOpened &&
        (result != SeriesJournal::OpenResult::kReadOnly || sayReadOnly)) {
        // Held elsewhere, only the window measures on (unjournaled); the
        // terminal refuses, so it is not told it may measure.
        const bool measuresOn = result != SeriesJournal::OpenResult::kHeld ||
                                readOnly == ReadOnlyJournal::kRecordAndSayLater;
        said = journal_.OpenText(result, error, measuresOn);
    }
    if (result == SeriesJournal::OpenResult::kHeld) return JournalTaken::kHeldElsewhere;
    if (sayReadOnly ? journal_.Writable() : journal_.IsOpen()) controller_.SetRecorder(&journal_);
    return JournalTaken::kTaken;
}

void StationSession::RestoreFound() {
    const JournalContents& found = journal_.Found();
    ResultSet series = found.series;
    const SeriesTerms terms = found.terms;
    // A damaged journal is kept as it was before the station writes anew.
    if (std::string said; found.Damaged() && !filer_.KeepDamaged(journal_, said)) {
        host_.ShowMessage(said, true);
    }
    controller_.InitialUpdate(&series, terms);
}

}  // namespace brumo
