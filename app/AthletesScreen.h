// SPDX-License-Identifier: GPL-3.0-or-later
// The athletes' screen (a TV or a projector beside the mat): the athlete on
// the mat, the last value in digits a third of the screen high, the best of
// the day and the rank (a timed test's time left while it runs); the readiness flag in words when
// the coach shows flags there. Drawn in the application look's own colours, so the dark looks are
// dark here too. A window of its own: the main window's dialogs leave it as it is. Lives on the UI
// thread.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

namespace brumo {

class AthletesScreen : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(AthletesScreen)

public:
    static constexpr const char* kObjectName = "athletesScreen";

    // What the screen shows.
    struct Shown {
        QString athlete;  // "No.12 Aoki Taro", empty with no one on the mat
        std::optional<double> last, best;
        int rank = 0;          // 0: none yet
        int ranked = 0;        // how many have a rank
        bool rebound = false;  // RJ indices, not heights
        bool flagged = false;  // shown only with flags on
    };

    AthletesScreen();

    void Show(const Shown& shown);
    const Shown& Showing() const { return shown_; }
    // A timed test's time left while it runs (none after it): said in
    // place of the best of the day, which the athlete cannot change now.
    void ShowTimeLeft(std::optional<double> seconds, uint32_t jumps);
    // The line under the last value as drawn.
    QString LineText() const;
    void SetFlags(bool on);
    // Full screen on the screen named `screen` (empty or gone: the one the
    // main window is not on, else the main window's).
    void FillScreen(const QString& screen, const QWidget* beside);
    // The last value's text as drawn ("34.5", "-").
    QString LastText() const;
    // Called after each paint (benchmarks time the screen by it).
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Unit() const;

    Shown shown_;
    bool flags_ = false;
    std::optional<double> timeLeft_;
    uint32_t timedJumps_ = 0;
};

}  // namespace brumo
