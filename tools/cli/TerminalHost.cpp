// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/TerminalHost.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/TextCatalog.h"
#include "session/StationSession.h"

namespace brumo {

std::string TerminalHost::ForTerminal(const std::string& text) {
    // The system's texts are a box's lines (CR LF): on a terminal they are
    // one line after the program's name, an error's code last.
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        from = end + 1;
    }
    std::string code;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string& line = lines[i];
        const size_t open = line.rfind('[');
        if (open == std::string::npos || line.back() != ']' || open + 2 >= line.size()) continue;
        const std::string inside = line.substr(open + 1, line.size() - open - 2);
        const size_t digits = inside[0] == '-' ? 1 : 0;
        if (inside.size() <= digits ||
            inside.find_first_not_of("0123456789", digits) != std::string::npos) {
            continue;
        }
        code = line.substr(open);
        line.erase(open);
        while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    std::string out = "brumotimer-cli:";
    for (const std::string& line : lines) {
        if (!line.empty()) out += " " + line;
    }
    if (!code.empty()) out += " " + code;
    return out;
}

void TerminalHost::ShowMessage(const std::string& text, bool) {
    std::fprintf(stderr, "%s\n", ForTerminal(text).c_str());
}

TerminalHost::~TerminalHost() {
    if (session_ != nullptr) session_->Forget(*this);
}

void TerminalHost::Watch(StationSession& session) {
    session_ = &session;
    session.Observe(*this);
}

void TerminalHost::SessionChanged(SessionChanges what) {
    if (what.Has(SessionChange::kStatus) && !quiet) {
        std::fprintf(stderr, "%s\n", session_->StatusText().c_str());
    }
    if (what.Has(SessionChange::kWarning) && session_->Warning() != warning_) {
        warning_ = session_->Warning();
        if (!warning_.empty()) std::fprintf(stderr, "%s\n", ForTerminal(warning_).c_str());
    }
    const bool lost = session_->Controller().LinkLost();
    if (what.Has(SessionChange::kLink) && lost && !lost_) {
        // The run ends here: the jumps so far are what the caller saves.
        std::string text = TextCatalog::Arg(Tr("Cli", "COM%1 の装置が応答しなくなりました。"),
                                            std::to_string(session_->Settings().portNumber));
        if (!session_->StatusText().empty()) text += " " + session_->StatusText();
        std::fprintf(stderr, "%s\n", ForTerminal(text).c_str());
    }
    lost_ = lost;
}

void TerminalHost::SessionNews(const std::string& text) {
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

}  // namespace brumo
