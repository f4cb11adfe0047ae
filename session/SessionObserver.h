// SPDX-License-Identifier: GPL-3.0-or-later
// The station session's one change notice: what changed, for every front
// end that shows the station (the window and its docks, the terminal, the
// pages). An observer reads what it needs through the session's const views.
#pragma once

#include <cstdint>
#include <string>

namespace brumo {

enum class SessionChange : uint32_t {
    kJump = 1u << 0,        // a jump landed, was redone or taken back
    kSeries = 1u << 1,      // another series is shown (begun, loaded, subject)
    kPhase = 1u << 2,       // the controller's state, what may be commanded
    kLink = 1u << 3,        // the device's link opened, failed or came back
    kStatus = 1u << 4,      // a device reply's text (each reply, the same text again too)
    kSettings = 1u << 5,    // the settings were accepted (and stored or not)
    kTestingDay = 1u << 6,  // the testing day's roster, board or athlete
    kLibrary = 1u << 7,     // what the library holds or waits to send
    kFolder = 1u << 8,      // the result folder chosen
    kWarning = 1u << 9,     // the standing warning (jumps not yet safe on the disk)
};

class SessionChanges {
public:
    constexpr SessionChanges() = default;
    constexpr SessionChanges(SessionChange one) : bits_(static_cast<uint32_t>(one)) {}
    constexpr SessionChanges operator|(SessionChanges other) const {
        SessionChanges both;
        both.bits_ = bits_ | other.bits_;
        return both;
    }
    constexpr bool Has(SessionChange one) const {
        return (bits_ & static_cast<uint32_t>(one)) != 0;
    }
    // Whether any change of `other` is among these.
    constexpr bool Shares(SessionChanges other) const { return (bits_ & other.bits_) != 0; }

private:
    uint32_t bits_ = 0;
};

constexpr SessionChanges operator|(SessionChange a, SessionChange b) {
    return SessionChanges(a) | SessionChanges(b);
}

class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void SessionChanged(SessionChanges what) = 0;
    // News of the station's own for a status line (a device that came
    // back, a timed test's end with its power).
    virtual void SessionNews(const std::string& text) { (void)text; }
    // The session is going (an observer that outlives it forgets it).
    virtual void SessionGone() {}
};

}  // namespace brumo
