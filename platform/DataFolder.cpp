// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataFolder.h"

#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace brumo {

// Builds the path of the per-user folder from the environment and creates folders on disk. Path()
// gathers the raw inputs and leaves the choice to PathFrom(), which reads no environment itself;
// PortsPath() extends the result. An empty string means no home was found and passes through
// PortsPath() unchanged, until MakeSure() answers it with ENOENT. Only MakeSure() creates
// anything.
std::string DataFolder::Path() {
    const char* home = std::getenv("HOME");
    const char* passwdHome = nullptr;
    if (home == nullptr || home[0] != '/') {
        if (const passwd* pw = getpwuid(getuid()); pw != nullptr) passwdHome = pw->pw_dir;
    }
    return PathFrom(std::getenv("XDG_CONFIG_HOME"), home, passwdHome);
}

std::string DataFolder::PathFrom(const char* xdg, const char* home, const char* passwdHome) {
    auto absolute = [](const char* p) { return p != nullptr && p[0] == '/'; };
    std::string base;
    if (absolute(xdg)) {
        base = xdg;
    } else if (absolute(home)) {
        base = std::string(home) + "/.config";
    } else if (absolute(passwdHome)) {
        base = std::string(passwdHome) + "/.config";
    } else {
        return {};
    }
    // XDG_CONFIG_HOME may end in a slash or not: "/a" and "/a/" both give
    // "/a/qelmira/BrumoTimer/".
    if (base.back() != '/') base += '/';
    return base + "qelmira/BrumoTimer/";
}

std::string DataFolder::PortsPath() {
    std::string p = Path();
    return p.empty() ? p : p + "ports/";
}

int DataFolder::MakeSure(const std::string& path) {
    if (path.empty()) return ENOENT;
    // Parents come first, and starting at 1 skips the root slash. "/a/b/" tries "/a", "/a/b" and
    // "/a/b/", the last answered with EEXIST.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0700) == 0) {
                // A new folder is durable only once its parent is.
                const std::string parent = part.substr(0, part.find_last_of('/') + 1);
                const int dir = ::open(parent.empty() ? "." : parent.c_str(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir >= 0) {
                    ::fsync(dir);
                    ::close(dir);
                }
            } else if (errno != EEXIST) {
                return errno;
            }
        }
    }
    // EEXIST also comes back for a plain file of that name, so the final path is checked to be a
    // directory.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace brumo
