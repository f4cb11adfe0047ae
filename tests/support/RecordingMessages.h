// SPDX-License-Identifier: GPL-3.0-or-later
// A MessageHost for tests: records messages and questions, answers the
// questions from a list (No when it is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/MessageHost.h"

namespace brumo::test {

class RecordingMessages : public MessageHost {
public:
    void ShowMessage(const std::string& text, bool error) override {
        messages.push_back(text);
        errorIcons.push_back(error);
    }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    std::vector<std::string> messages, questions;
    std::vector<bool> errorIcons;
    std::deque<bool> answers;
};

}  // namespace brumo::test
