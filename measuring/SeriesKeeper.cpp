// SPDX-License-Identifier: GPL-3.0-or-later
#include "measuring/SeriesKeeper.h"

#include <utility>

#include "platform/TextCatalog.h"

namespace brumo {

// Coordinates two optional helpers around the document's series: recorder_ is given its state
// after changes, filing_ writes it to files, and a null pointer switches that half off. The terms
// are read from the document at each call, so a record carries the values in force at that moment.
// The success flags of the recorder's writes go through ShowFailure, which remembers the last one
// in failing_, while held_ makes Journal() return early until a batch of replies is applied.
SeriesTerms SeriesKeeper::Terms() const {
    return SeriesTerms{doc_.Settings().jumpsPerSet, doc_.Settings().unweightCancelMs,
                       doc_.TestingSessionId()};
}

// Callers check recorder_ first, because the text is fetched from it. For results false, false,
// true, false the message appears at the first and the last.
void SeriesKeeper::ShowFailure(bool ok) {
    // Said once: the station still measures, and says again only after
    // recording worked in between.
    if (!ok && !failing_) host_.ShowMessage(recorder_->FailureText(), true);
    failing_ = !ok;
}

void SeriesKeeper::ShowNews() {
    if (filing_ == nullptr) return;
    if (std::string news = filing_->TakeNotice(); !news.empty()) host_.ShowNotice(news);
}

void SeriesKeeper::Journal() {
    if (recorder_ == nullptr || held_) return;
    ShowFailure(recorder_->Record(doc_.Series(), Terms()));
    if (std::string notice = recorder_->TakeNotice(); !notice.empty()) host_.ShowNotice(notice);
    // Said until the jumps are safe again: how many are not.
    const uint32_t unsafe = recorder_->UnsafeJumps();
    host_.ShowWarning(unsafe == 0 ? std::string()
                                  : TextCatalog::Arg(Tr("Messages",
                                                        "記録できていない跳躍が %1 回あります"
                                                        "（計測の記録ファイルに書き込めません）"),
                                                     std::to_string(unsafe)));
}

void SeriesKeeper::JournalFiled() {
    if (recorder_ != nullptr) ShowFailure(recorder_->MarkFiled());
}

void SeriesKeeper::RecordCapture(uint32_t user, uint32_t timeUs) {
    if (recorder_ != nullptr) ShowFailure(recorder_->RecordCapture(user, timeUs));
}

bool SeriesKeeper::Hold(bool held) {
    return std::exchange(held_, held);
}

void SeriesKeeper::CapturesApplied() {
    // The instants they made and "applied" in one write.
    if (recorder_ != nullptr) recorder_->CapturesApplied();
    // Journal() returns at once while held_ is set, so Hold(false) has to come before this call,
    // or the series is not recorded here.
    Journal();
}

bool SeriesKeeper::ArchiveUnsaved(bool unsaved) {
    if (!unsaved || filing_ == nullptr) return true;
    std::string where, failure;
    const uint32_t jumps = doc_.Series().GetJumpCount();
    if (!filing_->Keep(doc_.Series(), Terms(), where, failure)) {
        host_.ShowMessage(
            failure + Tr("Messages", "\r\n保存されていない計測結果はそのまま残しています。"), true);
        return false;
    }
    // Reached only once Keep has succeeded; after a failure neither the phase nor the journal is
    // marked as filed.
    doc_.phase.Filed();
    JournalFiled();
    ShowNews();
    host_.ShowMessage(TextCatalog::Arg(Tr("Messages",
                                          "保存されていなかった計測結果（%1 回）を次のファイルに"
                                          "移しました。\r\n"),
                                       std::to_string(jumps)) +
                      where);
    return true;
}

SeriesKeeper::SaveOutcome SeriesKeeper::SaveAs(const std::string& path) {
    if (doc_.Series().GetJumpCount() == 0) {
        host_.ShowMessage(TextCatalog::Arg(
            Tr("Messages", "跳躍が計測されていないため、結果ファイルは書き込みません: %1"), path));
        return SaveOutcome::kNoJump;
    }
    std::string failure;
    // Without a filing, `failure` stays empty and kFailed comes back with no message. Unlike
    // ArchiveUnsaved, a successful save here marks neither the phase nor the journal.
    if (filing_ == nullptr || !filing_->SaveAs(doc_.Series(), Terms(), path, failure)) {
        if (!failure.empty()) host_.ShowMessage(failure, true);
        return SaveOutcome::kFailed;
    }
    ShowNews();
    return SaveOutcome::kSaved;
}

void SeriesKeeper::Written(const std::string& path, const SeriesTerms& terms) {
    if (filing_ == nullptr) return;
    filing_->Written(doc_.Series(), terms, path);
    ShowNews();
}

}  // namespace brumo
