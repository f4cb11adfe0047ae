// SPDX-License-Identifier: GPL-3.0-or-later
// The user's profile: every choice the station keeps beside the settings
// file (which is the Windows stations' and holds only what they know),
// each key named once, read and written typed, by the window and the
// command line alike. Each write is stored at
// once, so a crash keeps it.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace brumo {

class StationProfile {
public:
    // Where the profile lives: the organisation and application names the
    // first stations used, so users' saved choices carry over.
    static constexpr const char* kOrganization =
        "アプリケーション ウィザードで生成されたローカル アプリケーション";
    static constexpr const char* kApplication = "BrumoTimerQv";

    // The folder result files were last saved in (empty when none).
    static QString ResultFolder();
    static void SetResultFolder(const QString& folder);
    // The athlete library's location (a file or a server; empty: the default).
    static QString Library();
    // Automatic arming: the delay after a landing in ms, -1 (or absent) off,
    // and whether a sound marks it.
    static int AutoArmMs();
    static void SetAutoArmMs(int ms);
    static bool AutoArmSound();
    static void SetAutoArmSound(bool on);
    // New series are rebound jumps (false when absent).
    static bool Rebound();
    static void SetRebound(bool on);
    // How power is estimated ("none", "sayers-cmj", ...; empty when absent).
    static QString PowerFormula();
    static void SetPowerFormula(const QString& name);
    // The application look 210..218 (`fallback` when absent).
    static int ApplicationLook(int fallback);
    static void SetApplicationLook(int look);
    // The window's geometry and its bars' state; HasWindowState is false
    // before the first exit.
    static QByteArray Geometry();
    static QByteArray WindowState();
    static bool HasWindowState();
    static void SetWindow(const QByteArray& geometry, const QByteArray& state);
    // The subject's whole name when the settings file holds its nearest form.
    static QString PersonName();
    static void SetPersonName(const QString& name);
    // The jump type of new series (its code, "cmj" ...; empty when absent:
    // Rebound() says) and a drop jump's box height (30 cm when absent).
    static QString JumpType();
    static void SetJumpType(const QString& code);
    static int DropCm();
    static void SetDropCm(int cm);
    // A timed rebound test's seconds (15 when absent).
    static int TestSeconds();
    static void SetTestSeconds(int seconds);
    // The testing session the window has open (empty for none): a start
    // after a crash reopens it.
    static QString TestingSession();
    static void SetTestingSession(const QString& id);
    // The athletes' screen: the screen it fills (its name; empty for the
    // one beside the window's), whether it was shown at the last exit and
    // whether it shows the readiness flags (off when absent).
    static QString AthletesScreen();
    static void SetAthletesScreen(const QString& name);
    static bool AthletesScreenShown();
    static void SetAthletesScreenShown(bool shown);
    static bool AthletesScreenFlags();
    static void SetAthletesScreenFlags(bool on);
    // The longest flight taken for a jump (10 s when absent), and, arming
    // by itself, the flight that is the athlete stepping off (1.5 s).
    static double MaxFlightSeconds();
    static double SteppedOffSeconds();
    // The longest a start, a save or a window's read waits for a club's
    // server (1 s when absent or not 0.1..600 s).
    static constexpr std::chrono::milliseconds kServerWaitDefault{1000};
    static std::chrono::milliseconds ServerWait();
};

}  // namespace brumo
