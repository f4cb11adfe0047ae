// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DropProfilePanel.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>

#include "core/DropJumps.h"
#include "core/JumpType.h"
#include "language/DateText.h"
#include "library/LibraryTime.h"
#include "platform/Cp932.h"
#include "platform/PersonName.h"

namespace brumo {

// The window and the document are held by pointer and reference, so both must outlive the panel.
// The library is asked for through the function at each read.
DropProfilePanel::DropProfilePanel(QMainWindow* window, const StationDocument& doc,
                                   std::function<AthleteLibrary&()> library)
    : window_(window), doc_(doc), library_(std::move(library)) {}

void DropProfilePanel::Build() {
    // Made without a parent; setWidget hands it to the dock, which the window owns, so neither
    // pointer is deleted here.
    view_ = new DropProfileView;
    dock_ = new QDockWidget(
        QCoreApplication::translate("DropProfileView", "ドロップジャンプ・プロファイル"), window_);
    dock_->setObjectName(QString::fromLatin1(kDockName));
    dock_->setWidget(view_);
    window_->addDockWidget(Qt::RightDockWidgetArea, dock_);
}

void DropProfilePanel::ReadDay(const QString& day) {
    // Emptied before the open check, so a closed library leaves no rows of the athlete or day read
    // before.
    recorded_.clear();
    QString error;
    AthleteLibrary& library = library_();
    if (!library.IsOpen()) return;
    for (HistoryRow& r : library.History(doc_.Settings().subjectNumber, error)) {
        if (r.kind == JumpType::kDj && r.startedAt.startsWith(day))
            recorded_.push_back(std::move(r));
    }
}

void DropProfilePanel::Refresh() {
    if (doc_.Type() != JumpType::kDj) {
        if (dock_ != nullptr) dock_->hide();
        // Forgetting the key makes the next change to the drop jump read the library again, and
        // clearing shown_ lets the dock reappear then.
        readFor_.clear();
        shown_ = false;
        return;
    }
    if (dock_ == nullptr) Build();
    const ResultSet& live = doc_.Series();
    const bool measured = live.GetJumpCount() > 0;
    // Before the first jump the clock gives the day and `started` stays empty; afterwards both
    // come from the series, so one measured across midnight keeps its starting day.
    const QString day = measured ? LibraryTime::Day(QString::fromStdString(live.startTime.Iso()))
                                 : QDate::currentDate().toString(Qt::ISODate);
    const QString started = measured ? QString::fromStdString(live.startTime.Iso()) : QString();
    // Read once a series: the steps already recorded do not change under it.
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(doc_.Settings().subjectNumber)
                            .arg(day, started)
                            .arg(live.trialNumber);
    // A different athlete, day, start time or trial number changes the key and causes a fresh
    // read; further jumps in the same series do not.
    if (key != readFor_) {
        ReadDay(day);
        readFor_ = key;
    }
    // The live series counts from memory, the same one recorded only once.
    std::vector<HistoryRow> rows;
    for (const HistoryRow& r : recorded_) {
        if (!(measured && r.startedAt == started && r.trialNumber == live.trialNumber))
            rows.push_back(r);
    }
    std::vector<DropStep> steps;
    const std::vector<DropProfileDay> days = DropProfiles::Of(rows);
    if (!days.empty()) steps = days.back().steps;
    // The series in memory is asked for its own type as well, since the check at the top looked
    // only at the document's.
    if (JumpTypes::Of(live) == JumpType::kDj) {
        if (const std::optional<DropStep> best = DropJumps::Best(live)) {
            // Relies on the steps rising by drop height. With steps at 20 and 40 cm, a best from
            // 30 stops at 40 and goes in before it; one from 60 reaches the end and is appended.
            auto at = std::find_if(steps.begin(), steps.end(),
                                   [&](const DropStep& s) { return s.dropCm >= best->dropCm; });
            if (at != steps.end() && at->dropCm == best->dropCm) {
                // Each maximum is taken separately, so the two values of a step may come from
                // different jumps.
                at->bestRsi = std::max(at->bestRsi, best->bestRsi);
                at->bestHeightMetres = std::max(at->bestHeightMetres, best->bestHeightMetres);
            } else {
                steps.insert(at, *best);
            }
        }
    }
    const QString name = QString::fromStdString(
        PersonName::Shown(doc_.Settings().subjectName, doc_.Settings().personName));
    view_->ShowSteps(QStringLiteral("No.%1 %2 — %3")
                         .arg(doc_.Settings().subjectNumber)
                         .arg(name, DateText::Day(QDate::fromString(day, Qt::ISODate))),
                     std::move(steps));
    // Shown as the type becomes the drop jump; closed by the coach, it stays closed.
    if (!shown_) dock_->show();
    shown_ = true;
}

}  // namespace brumo
