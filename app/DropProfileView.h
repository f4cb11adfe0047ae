// SPDX-License-Identifier: GPL-3.0-or-later
// A drop-jump profile in a window: the chart (display/DropProfileChart) and,
// for an athlete's history, the day it shows among the days with drop
// jumps (the newest first). Its host shows it when there is something to
// draw. Found by its object name. Lives on the UI thread.
#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <vector>

#include "app/ChartView.h"
#include "library/DropProfiles.h"

namespace brumo {

class DropProfileView final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(DropProfileView)

public:
    static constexpr const char* kName = "dropProfile";
    static constexpr const char* kDayName = "dropProfileDay";

    explicit DropProfileView(QWidget* parent = nullptr);

    // An athlete's history (any order): the profile of the day chosen, the
    // newest at first.
    void ShowHistory(const std::vector<HistoryRow>& rows);
    // One profile as it is measured (the day choice hidden).
    void ShowSteps(const QString& title, std::vector<DropStep> steps);

    // Whether the history shown holds a day with drop jumps.
    bool HasDays() const { return !days_.empty(); }
    const QString& Title() const { return title_; }
    const std::vector<DropStep>& Steps() const { return steps_; }

private:
    void ShowDay(int index);

    QWidget* dayRow_ = nullptr;
    QComboBox* day_ = nullptr;
    ChartView* chart_ = nullptr;
    std::vector<DropProfileDay> days_;  // oldest first
    QString title_;
    std::vector<DropStep> steps_;
};

}  // namespace brumo
