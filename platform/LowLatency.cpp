// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LowLatency.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace brumo {
namespace {

// Sets the low-latency flag on a serial port and reports what came of it. Request() reads the
// port's settings, adds the flag if it is missing, writes them back and then looks up the latency
// timer; Describe() puts the result into one line. The port's settings are reached only through
// SerialControl, so Request() runs the same with a substitute for KernelControl.
class KernelControl : public SerialControl {
public:
    int Get(int fd, serial_struct& s) override {
        return ::ioctl(fd, TIOCGSERIAL, &s) == 0 ? 0 : errno;
    }
    int Set(int fd, const serial_struct& s) override {
        return ::ioctl(fd, TIOCSSERIAL, &s) == 0 ? 0 : errno;
    }
    int LatencyTimerMs(const std::string& ttyName, bool& writable) override {
        const std::string file = "/sys/bus/usb-serial/devices/" + ttyName + "/latency_timer";
        std::ifstream in(file);
        int ms = -1;
        if (!(in >> ms)) return -1;
        // Reached only when a number was read; after -1 `writable` keeps the caller's value.
        writable = ::access(file.c_str(), W_OK) == 0;
        return ms;
    }
};

// "ttyUSB0" of "/dev/ttyUSB0" or of a registration that links to it.
std::string TtyName(const std::string& path) {
    char resolved[PATH_MAX];
    // Sysfs knows the tty by its real name, so links are followed first. A path that cannot be
    // resolved is used as given.
    const std::string real = ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
    const size_t slash = real.find_last_of('/');
    return slash == std::string::npos ? real : real.substr(slash + 1);
}

}  // namespace

SerialControl& SerialControl::System() {
    static KernelControl control;
    return control;
}

LowLatency::Result LowLatency::Request(int fd, const std::string& path, SerialControl& control) {
    Result r;
    serial_struct s {};
    // Without the current settings there is nothing to write back. The timer stays at -1, and
    // Describe() leaves it out.
    if (int e = control.Get(fd, s); e != 0) {
        r.outcome = Outcome::kNotSupported;
        r.error = e;
        return r;
    }
    if ((s.flags & ASYNC_LOW_LATENCY) != 0) {
        r.outcome = Outcome::kAlready;
    } else {
        // The whole struct is written back, so it must be the one Get() filled, or the port's
        // other settings would change too.
        s.flags |= ASYNC_LOW_LATENCY;
        r.error = control.Set(fd, s);
        r.outcome = r.error == 0 ? Outcome::kSet : Outcome::kRefused;
    }
    // Read after a refusal as well, so the operator still sees the timer's value.
    r.latencyTimerMs = control.LatencyTimerMs(TtyName(path), r.timerWritable);
    return r;
}

std::string LowLatency::Describe(const Result& r) {
    std::string text;
    switch (r.outcome) {
        case Outcome::kSet: text = "low latency set"; break;
        case Outcome::kAlready: text = "low latency already set"; break;
        case Outcome::kNotSupported: text = "low latency not supported by the device"; break;
        case Outcome::kRefused: text = "low latency refused (errno " + std::to_string(r.error) + ")"; break;
    }
    if (r.latencyTimerMs >= 0) {
        text += "; latency_timer " + std::to_string(r.latencyTimerMs) + " ms" +
                (r.timerWritable ? " (writable)" : " (read-only)");
    }
    return text;
}

}  // namespace brumo
