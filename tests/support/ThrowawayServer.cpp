// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ThrowawayServer.h"

#include <dirent.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace brumo::test {
namespace {

// The parent of a process, from /proc (-1 when gone).
pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    const size_t close = line.rfind(')');  // the name may hold anything
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the space after it: "12 (a) b) S 7" leaves "S 7", so state is S
    // and parent is 7.
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    long parent = -1;
    rest >> state >> parent;
    return static_cast<pid_t>(parent);
}

}  // namespace

ThrowawayServer::~ThrowawayServer() {
    Thaw();
    // started_ stays true after Stop(), so a server brought back by Restart() is stopped here as
    // well.
    if (started_) Stop();
}

std::string ThrowawayServer::Command(const char* action) const {
    // Joining standard error to standard output lets Start() put the script's complaints into why.
    return std::string(BRUMO_PG_THROWAWAY) + " " + action + " " + folder_.Path() + " 2>&1";
}

std::string ThrowawayServer::Start(std::string& why) {
    std::string out;
    bool ok = false;
    if (FILE* p = popen(Command("start").c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
        ok = pclose(p) == 0;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    // Both a zero exit status and output beginning with a URI are required; rfind at position 0
    // tests only the start.
    if (!ok || out.rfind("postgresql://", 0) != 0) {
        why = "no PostgreSQL server could be started (apt install postgresql): " + out;
        return "";
    }
    started_ = true;
    return out;
}

bool ThrowawayServer::Stop() {
    // A process held by SIGSTOP cannot act on a shutdown request until it is continued.
    Thaw();
    return system(Command("stop").c_str()) == 0;
}

bool ThrowawayServer::Restart() {
    return system(Command("restart").c_str()) == 0;
}

pid_t ThrowawayServer::Listener() const {
    // PostgreSQL writes its main process's pid on the first line of this file.
    std::ifstream pidFile(folder_.Join("data/postmaster.pid"));
    long pid = 0;
    return pidFile >> pid && pid > 0 ? static_cast<pid_t>(pid) : -1;
}

bool ThrowawayServer::Stop(Freeze which) {
    const pid_t listener = Listener();
    if (listener <= 0) return false;
    std::vector<pid_t> targets{listener};
    if (which == Freeze::kEverything) {
        if (DIR* proc = opendir("/proc")) {
            while (dirent* e = readdir(proc)) {
                const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
                // atol gives 0 for names that are not numbers, which skips them. Connection
                // processes are direct children of the listener, so one level is enough.
                if (pid > 0 && ParentOf(pid) == listener) targets.push_back(pid);
            }
            closedir(proc);
        }
    }
    for (pid_t pid : targets) {
        if (kill(pid, SIGSTOP) != 0) return false;
        // Recorded one by one, so if a later kill fails, Thaw() still wakes those already stopped.
        frozen_.push_back(pid);
    }
    return true;
}

void ThrowawayServer::Thaw() {
    for (pid_t pid : frozen_) kill(pid, SIGCONT);
    frozen_.clear();
}

}  // namespace brumo::test
