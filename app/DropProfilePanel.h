// SPDX-License-Identifier: GPL-3.0-or-later
// The station window's drop-jump profile: while the jump type is the drop
// jump, a dock shows the athlete's profile of the day as it is measured —
// the series this station recorded today from each box (read from the
// library once a series) and the live series' best from its box. Hidden for
// every other type. Lives on the UI thread.
#pragma once

#include <QDockWidget>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <vector>

#include "app/DropProfileView.h"
#include "core/StationDocument.h"
#include "library/AthleteLibrary.h"

namespace brumo {

class DropProfilePanel {
public:
    static constexpr const char* kDockName = "dropProfileDock";

    DropProfilePanel(QMainWindow* window, const StationDocument& doc,
                     std::function<AthleteLibrary&()> library);

    // After every change of the series or its type.
    void Refresh();
    DropProfileView* View() const { return view_; }

private:
    void Build();
    void ReadDay(const QString& day);

    QMainWindow* window_;
    const StationDocument& doc_;
    std::function<AthleteLibrary&()> library_;
    QDockWidget* dock_ = nullptr;
    DropProfileView* view_ = nullptr;
    // The day's recorded steps and what they were read for.
    std::vector<HistoryRow> recorded_;
    QString readFor_;
    bool shown_ = false;
};

}  // namespace brumo
