// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace brumo::test {
namespace {

// Runs a child process with its output going to two temporary files, polls until it ends or passes
// its limit, then reads both files back and deletes them. HaveProgram uses the same run and looks
// only at a shell's exit status. A status of 127 can mean that the program could not be executed,
// while -1 covers one ended by a signal.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& args, std::chrono::seconds limit) {
    ProgramRun run;
    // Files, not pipes: a reader printing a lot never blocks on us.
    char outName[] = "/tmp/brumo-run-out-XXXXXX", errName[] = "/tmp/brumo-run-err-XXXXXX";
    const int out = mkstemp(outName), err = mkstemp(errName);
    if (out < 0 || err < 0 || args.empty()) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);  // a question never waits for a tester
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which would otherwise run and be flushed twice.
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);  // a hang is a failure, not a stuck suite
            // Reaps the killed child; its status then fails WIFEXITED below and becomes -1.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    close(out);
    close(err);
    run.out = Slurp(outName);
    run.err = Slurp(errName);
    unlink(outName);
    unlink(errName);
    return run;
}

bool HaveProgram(const std::string& name) {
    return RunProgram({"sh", "-c", "command -v " + name}).status == 0;
}

}  // namespace brumo::test
