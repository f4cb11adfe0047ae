// SPDX-License-Identifier: GPL-3.0-or-later
// The jump type of the next series, on the toolbar beside the conditions:
// countermovement (the default), squat, with arm swing, drop jump (with the
// box height), rebound, or the timed rebound test (with its seconds). Kept in the profile; a series
// without a jump yet takes it at once, one under way keeps its own. The settings menu's rebound
// choice is the same choice. Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <functional>

#include "session/StationSession.h"

class QComboBox;
class QSpinBox;

namespace brumo {

class JumpTypeChoice : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(JumpTypeChoice)

public:
    static constexpr const char* kTypeName = "jumpTypeChoice";
    static constexpr const char* kDropName = "dropCm";
    static constexpr const char* kSecondsName = "testSeconds";

    // Takes the profile's choice into `session`.
    JumpTypeChoice(StationSession& session, QWidget* parent);

    // A change was made (the commands and the flight limit follow); a line
    // for the status bar.
    std::function<void()> changed;
    std::function<void(const QString&)> news;

    void Choose(JumpType type);
    JumpType Chosen() const;

private:
    // The choice into the session (and the box height's or the seconds'
    // field shown with its type).
    void Take();
    // Taken, kept in the profile, and a series without a jump retyped.
    void Apply();

    StationSession& session_;
    QComboBox* type_;
    QSpinBox* drop_;
    QComboBox* seconds_;
};

}  // namespace brumo
