#include "platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace brumo {

std::string DataFolder::Path() {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string h;
        if (home != nullptr && home[0] == '/') {
            h = home;
        } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr &&
                                                          pw->pw_dir[0] == '/') {
            h = pw->pw_dir;
        } else {
            return {};
        }
        base = h + "/.config";
    }
    if (base.back() != '/') base += '/';
    return base + "qelmira/BrumoTimer/";
}

std::string DataFolder::PortsPath() {
    std::string p = Path();
    return p.empty() ? p : p + "ports/";
}

int DataFolder::MakeSure(const std::string& path) {
    if (path.empty()) return ENOENT;
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return errno;
            }
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace brumo
