// SPDX-License-Identifier: GPL-3.0-or-later
// The settings menu's two choices kept in the user's profile (never in the
// settings file, which is the Windows stations'): automatic arming with
// rebound jumps and the beep, and the power formula. Each is taken from the
// profile into the session when the menu is made and stored when changed.
#pragma once

#include <QCoreApplication>
#include <functional>

#include "app/ArmingCountdown.h"
#include "session/StationSession.h"

class QMenu;
class QWidget;

namespace brumo {

class SettingsMenus {
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // `changed`: the flight limit and the commands follow a choice;
    // `news`: a line for the status bar.
    SettingsMenus(StationSession& session, ArmingCountdown& countdown, QWidget* parent,
                  std::function<void()> changed, std::function<void(const QString&)> news)
        : session_(session),
          countdown_(countdown),
          parent_(parent),
          changed_(std::move(changed)),
          news_(std::move(news)) {}

    QMenu* Arming();
    QMenu* Power();

private:
    StationSession& session_;
    ArmingCountdown& countdown_;
    QWidget* parent_;
    std::function<void()> changed_;
    std::function<void(const QString&)> news_;
};

}  // namespace brumo
