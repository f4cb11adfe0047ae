// SPDX-License-Identifier: GPL-3.0-or-later
// What a coach waits for at the command line: `brumotimer-cli report` of one
// series into a PDF, and `brumotimer-cli export` of 20 series of 20 jumps
// into an XLSX, each run from start to exit (the process, Qt's start, the
// fonts, the file synced and renamed). Prints the median and the slowest of
// 15 runs of each. Usage: bench_exports [FOLDER] (default: a new temporary one).
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "files/CBrumoResultIo.h"
#include "platform/Cp932.h"

extern char** environ;

namespace {

// Returns the wall time from before the spawn setup to the child's end, or -1 when it could not be
// spawned, was killed by a signal or exited non-zero. The argv pointers refer to the strings in
// `args`, which must stay unchanged until the spawn.
double RunMs(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void Report(const char* what, std::vector<std::string> args) {
    // Callers leave the first element empty as a place for the program's path, so `args` must not
    // be empty.
    args[0] = BRUMO_CLI;
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) ms.push_back(RunMs(args));
    std::sort(ms.begin(), ms.end());
    // Failed runs are -1 and sort to the front, so a single failure discards the whole
    // measurement.
    if (ms.front() < 0) {
        std::printf("%s: failed\n", what);
        return;
    }
    // Of 15 sorted times, index 7 is the middle one.
    std::printf("%-40s median %6.1f ms   max %6.1f ms\n", what, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "";
    if (folder.empty()) {
        // An array, not a pointer to the literal, because mkdtemp writes the chosen name over the
        // X's.
        char name[] = "/tmp/bench-exports-XXXXXX";
        folder = mkdtemp(name);
    }
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<std::string> files;
    for (uint32_t n = 0; n < 20; ++n) {
        brumo::ResultSet s;
        s.startTime = {26, 12, static_cast<uint8_t>(1 + n), 9, 30, 0};
        s.subjectNumber = 10 + n;
        s.subjectName = brumo::Cp932::Bytes("山田 太郎");
        s.subjectWeightKg = 60.0f;
        s.trialNumber = 1;
        uint32_t t = 1000000;
        for (uint32_t k = 0; k < 20; ++k) {
            s.AppendInstant(t);
            // Spreads the flight times over 400,000 to 549,999 µs, the same on every run: n = 0, k
            // = 1 gives 407,919.
            s.AppendInstant(t + 400000 + (k * 7919 + n * 104729) % 150000);
            t += 3000000;
        }
        files.push_back(folder + "/series" + std::to_string(n) + ".csv");
        int32_t error = 0;
        if (!brumo::CBrumoResultIo::Save(files.back(), s, error)) {
            std::fprintf(stderr, "could not write %s (%d)\n", files.back().c_str(), error);
            return 1;
        }
    }
    Report("report, one series of 20 jumps (PDF)", {"", "report", files[0], "--out", folder + "/r.pdf"});
    std::vector<std::string> xlsx = {"", "export"};
    xlsx.insert(xlsx.end(), files.begin(), files.end());
    for (const char* a : {"--format", "xlsx", "--out"}) xlsx.push_back(a);
    xlsx.push_back(folder + "/e.xlsx");
    Report("export, 20 series of 20 jumps (XLSX)", xlsx);
    std::vector<std::string> csv = xlsx;
    // The list ends with --format, xlsx, --out and the path, so the third from the end is the
    // format.
    csv[csv.size() - 3] = "csv-utf8";
    csv.back() = folder + "/e.csv";
    Report("export, 20 series of 20 jumps (CSV)", csv);
    return 0;
}
