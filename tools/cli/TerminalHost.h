// SPDX-License-Identifier: GPL-3.0-or-later
// The station session's front end on a terminal: messages, reply texts,
// warnings and news on stderr, questions answered by a line on stdin.
#pragma once

#include <functional>
#include <string>

#include "session/SessionObserver.h"
#include "session/StationFrontEnd.h"

namespace brumo {

class StationSession;

class TerminalHost : public StationFrontEnd, public SessionObserver {
public:
    ~TerminalHost() override;
    void ShowMessage(const std::string& text, bool error = false) override;
    bool AskYesNo(const std::string& text) override;
    // The command line answers the dialog as an operator would: its
    // options (the port found, the series' size) go into the copy; OK.
    bool RunConditionsDialog(MeasurementSettings& copy) override {
        if (conditions) conditions(copy);
        return true;
    }
    // Says what `session` says from now on (until this host goes).
    void Watch(StationSession& session);
    // Reply lines (unless quiet), a warning when it changes, a device that
    // went away (the run ends: no watch waits for it).
    void SessionChanged(SessionChanges what) override;
    void SessionNews(const std::string& text) override;
    void SessionGone() override { session_ = nullptr; }

    // One line of stdin without its end; false at the end of input.
    static bool ReadLine(std::string& line);
    // A system's text as a terminal says it: "brumotimer-cli: " and the
    // text on one line (its lines joined), an error's code "[-1005]" last.
    static std::string ForTerminal(const std::string& text);

    bool quiet = false;  // no device reply lines
    std::function<void(MeasurementSettings&)> conditions;
    // A descriptor that becomes readable when the run is to end (Ctrl+C):
    // a question waiting for its answer ends too. -1: none.
    int endSignalFd = -1;

private:
    StationSession* session_ = nullptr;
    std::string warning_;
    bool lost_ = false;
};

}  // namespace brumo
