// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PortCatalog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/DataFolder.h"

namespace brumo {
namespace {

std::vector<std::string> DirNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Cuts to at most 127 bytes without splitting a UTF-8 sequence.
std::string CutName(std::string name) {
    if (name.size() <= PortCatalog::kMaxNameBytes) return name;
    size_t end = PortCatalog::kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}

// "<prefix><digits>" -> the number, or -1.
int TrailingIndex(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int v = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || v > 1000) return -1;
        v = v * 10 + (name[i] - '0');
    }
    return v;
}

// A registration made by a program (the device emulator) comes with
// "<link>.lock", which that program holds locked while it runs; one without
// a lock file is the user's own pin and always counts.
bool RegistrationLive(const std::string& link) {
    const std::string lock = link + ".lock";
    int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT;
    bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

PortCatalog::PortCatalog(std::string portsFolder, std::string sysfsTtyRoot, std::string devRoot)
    : portsFolder_(std::move(portsFolder)),
      sysfsRoot_(std::move(sysfsTtyRoot)),
      devRoot_(std::move(devRoot)) {}

PortCatalog PortCatalog::Default() {
    return PortCatalog(DataFolder::PortsPath(), "/sys/class/tty", "/dev");
}

int PortCatalog::DefaultNumber(const std::string& ttyName) {
    struct Rule {
        const char* prefix;
        int first;
        int count;
    };
    static const Rule kRules[] = {{"ttyS", 1, 16}, {"ttyUSB", 20, 100}, {"ttyACM", 120, 100}};
    for (const Rule& r : kRules) {
        int k = TrailingIndex(ttyName, r.prefix);
        if (k >= 0 && k < r.count) return r.first + k;
    }
    return 0;
}

std::string PortCatalog::SysfsFriendlyName(const std::string& ttyName) const {
    const std::string dev = sysfsRoot_ + "/" + ttyName + "/device";
    std::string driver = BaseName(RealPath(dev + "/driver"));
    std::string product, interface;
    // Walk up from the port to the USB device, noting the interface string.
    std::string dir = RealPath(dev);
    for (int depth = 0; depth < 8 && !dir.empty() && dir != "/"; ++depth) {
        if (interface.empty() && Exists(dir + "/bInterfaceNumber")) {
            interface = FirstLine(dir + "/interface");
        }
        if (Exists(dir + "/idVendor")) {
            product = FirstLine(dir + "/product");
            break;
        }
        dir = Parent(dir);
    }
    if (product.empty()) {
        if (driver == "cdc_acm") return "USB Serial Device";
        return driver.empty() ? ttyName : "Serial Port (" + driver + ")";
    }
    std::string name = product;
    if (!interface.empty() && interface != product) name += " - " + interface;
    if (!driver.empty()) name += " (" + driver + ")";
    return CutName(name);
}

std::vector<PortEntry> PortCatalog::ListSysfs() const {
    std::vector<PortEntry> out;
    for (const std::string& name : DirNames(sysfsRoot_)) {
        int number = DefaultNumber(name);
        // Virtual ttys have no device behind them.
        if (number == 0 || !Exists(sysfsRoot_ + "/" + name + "/device")) continue;
        // The 8250 driver lists ports that are not there with type 0.
        if (name.rfind("ttyS", 0) == 0 && FirstLine(sysfsRoot_ + "/" + name + "/type") == "0") {
            continue;
        }
        out.push_back({number, devRoot_ + "/" + name, SysfsFriendlyName(name)});
    }
    return out;
}

std::vector<PortEntry> PortCatalog::ListFolder() const {
    std::vector<PortEntry> out;
    if (portsFolder_.empty()) return out;
    for (const std::string& name : DirNames(portsFolder_)) {
        int number = TrailingIndex(name, "COM");
        if (number < 1 || number > 255) continue;  // what 8-bit port numbers can name
        const std::string link =
            portsFolder_ + (portsFolder_.back() == '/' ? "" : "/") + name;
        if (!RegistrationLive(link)) {
            // Left by a program that died: its pts may now be someone's
            // terminal, which must never be taken for the device.
            for (const char* suffix : {"", ".name", ".lock"}) ::unlink((link + suffix).c_str());
            continue;
        }
        // A registration whose device is gone (an unplugged adapter, an
        // emulator that died) is not a present port.
        if (!Exists(link)) continue;
        std::string target = RealPath(link);
        std::string friendly = FirstLine(link + ".name");
        const std::string devReal = RealPath(devRoot_) + "/";
        if (friendly.empty() && target.rfind(devReal, 0) == 0) {
            friendly = SysfsFriendlyName(BaseName(target));
        }
        out.push_back({number, link, CutName(friendly)});
    }
    return out;
}

std::vector<PortEntry> PortCatalog::List() const {
    std::map<int, PortEntry> byNumber;
    std::vector<PortEntry> pinned = ListFolder();
    std::vector<std::string> pinnedDevices;
    for (const PortEntry& e : pinned) pinnedDevices.push_back(RealPath(e.devicePath));
    for (const PortEntry& e : ListSysfs()) {
        // A device pinned to another number is listed only under that number.
        std::string real = RealPath(e.devicePath);
        if (!real.empty() &&
            std::find(pinnedDevices.begin(), pinnedDevices.end(), real) != pinnedDevices.end()) {
            continue;
        }
        byNumber[e.number] = e;
    }
    for (const PortEntry& e : pinned) byNumber[e.number] = e;
    std::vector<PortEntry> out;
    for (auto& [n, e] : byNumber) out.push_back(e);
    return out;
}

bool PortCatalog::Resolve(int number, std::string& devicePath) const {
    for (const PortEntry& e : List()) {
        if (e.number == number) {
            devicePath = e.devicePath;
            return true;
        }
    }
    return false;
}

}  // namespace brumo
