// SPDX-License-Identifier: GPL-3.0-or-later
// How the headless logic asks the operator: modal messages and questions.
// The GUI shows message boxes; the command-line front end uses the terminal.
#pragma once

#include <string>

namespace brumo {

class MessageHost {
public:
    virtual ~MessageHost() = default;
    // A message with an OK button; `error` asks for the error icon.
    virtual void ShowMessage(const std::string& text, bool error = false) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};

}  // namespace brumo
