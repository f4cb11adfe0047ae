// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecoveredSeries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>

#include "core/StartTime.h"
#include "files/CBrumoResultIo.h"
#include "platform/DataFolder.h"

namespace brumo {

// Puts recovered data into new files: a series under a name taken from its start time, and a
// damaged journal's raw bytes next to it. Write() makes the folder, asks FreeName() for an unused
// path and saves there; KeepJournal() derives its own path from that result. Folder arguments must
// end in '/', as names are joined on directly. lstat() is used here so that even a dangling link
// counts as a name in use.
std::string RecoveredSeries::FreeName(const std::string& folder, const ResultSet& series) {
    const std::string stem = series.startTime.Stamp(true);
    struct stat st {};
    std::string name = stem + ".csv";
    for (int n = 2; ::lstat((folder + name).c_str(), &st) == 0; ++n) {
        name = std::string(stem) + "-" + std::to_string(n) + ".csv";
    }
    return folder + name;
}

bool RecoveredSeries::Write(const std::string& dataFolder, const ResultSet& series,
                            std::string& path, int32_t& error) {
    const std::string folder = dataFolder + kFolder + "/";
    if (int e = DataFolder::MakeSure(folder); e != 0) {
        path = folder;
        error = e;
        return false;
    }
    path = FreeName(folder, series);
    return CBrumoResultIo::Save(path, series, error);
}

bool RecoveredSeries::KeepJournal(const std::string& resultPath, const std::string& bytes,
                                  std::string& path, int& error) {
    const size_t dot = resultPath.rfind(".csv");
    path = (dot == std::string::npos ? resultPath : resultPath.substr(0, dot)) + ".journal";
    // O_EXCL makes an existing copy an error (EEXIST) instead of overwriting it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    size_t done = 0;
    error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    // A partial copy is removed, so a file left under this name was written and synced in full.
    if (error != 0) ::unlink(path.c_str());
    return error == 0;
}

bool RecoveredSeries::IsRecovered(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string folder = path.substr(0, slash);
    // The slash is part of the comparison: "/data/recovered/a.csv" matches,
    // "/data/unrecovered/a.csv" does not.
    const std::string name = std::string("/") + kFolder;
    return folder.size() >= name.size() && folder.compare(folder.size() - name.size(), name.size(), name) == 0;
}

}  // namespace brumo
