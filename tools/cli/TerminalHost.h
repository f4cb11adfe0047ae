// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's and the document's surroundings on a terminal: messages
// and reply texts on stderr, questions answered by a line on stdin.
#pragma once

#include <functional>
#include <string>

#include "measuring/ControllerHost.h"

namespace brumo {

class TerminalHost : public ControllerHost {
public:
    void ShowMessage(const std::string& text, bool error = false) override;
    bool AskYesNo(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void Repaint() override {}
    // The command line answers the dialog as an operator would: its
    // options (the port found, the series' size) go into the copy; OK.
    bool RunConditionsDialog(MeasurementSettings& copy) override {
        if (conditions) conditions(copy);
        return true;
    }
    void ClearDisplay(bool) override {}
    void RebuildDisplay(bool) override {}
    void PlotJump(uint32_t) override {}
    // Said on stderr when it changes.
    void ShowWarning(const std::string& text) override;
    void ShowNotice(const std::string& text) override;
    void DeviceLeft(int port, const std::string& code) override;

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
    std::string warning_;
};

}  // namespace brumo
