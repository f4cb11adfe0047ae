// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/TerminalHost.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace brumo {

std::string TerminalHost::ForTerminal(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

void TerminalHost::ShowMessage(const std::string& text, bool) {
    std::fprintf(stderr, "%s\n", ForTerminal(text).c_str());
}

void TerminalHost::ShowWarning(const std::string& text) {
    if (text == warning_) return;
    warning_ = text;
    if (!text.empty()) std::fprintf(stderr, "%s\n", ForTerminal(text).c_str());
}

void TerminalHost::ShowNotice(const std::string& text) {
    std::fprintf(stderr, "%s\n", ForTerminal(text).c_str());
}

bool TerminalHost::ReadLine(std::string& line) {
    // Byte by byte, so nothing past the line is taken from a shared stdin.
    line.clear();
    char c = 0;
    while (true) {
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n <= 0) return !line.empty();
        if (c == '\n') break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool TerminalHost::AskYesNo(const std::string& text) {
    std::fprintf(stderr, "%s [y/N] ", ForTerminal(text).c_str());
    std::fflush(stderr);
    // An ending signal answers No at once; it stays pending, so the run
    // then ends as it would have without the question.
    if (endSignalFd >= 0) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {endSignalFd, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        if ((fds[1].revents & POLLIN) && !(fds[0].revents & POLLIN)) {
            std::fprintf(stderr, "n\n");
            return false;
        }
    }
    std::string answer;
    bool yes = ReadLine(answer) && !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
    std::fprintf(stderr, "%s\n", yes ? "y" : "n");
    return yes;
}

void TerminalHost::SetStatusText(const std::string& text) {
    if (quiet) return;
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace brumo
