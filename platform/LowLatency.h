// SPDX-License-Identifier: GPL-3.0-or-later
// Asks a USB serial bridge to hand a short reply over at once. A bridge keeps
// received bytes until its latency timer fires (16 ms on the common ones), so
// a 22-byte landing report would wait that long; ASYNC_LOW_LATENCY (through
// TIOCGSERIAL / TIOCSSERIAL) makes the driver pass it on as it arrives.
// Devices that do not know the request (a pseudo-terminal) refuse it and are
// used as they are; nothing is restored by force on close.
#pragma once

#include <linux/serial.h>

#include <string>

namespace brumo {

// The kernel calls behind the request, a seam for tests.
class SerialControl {
public:
    virtual ~SerialControl() = default;
    // 0 or an errno, as ioctl(TIOCGSERIAL / TIOCSSERIAL).
    virtual int Get(int fd, serial_struct& s) = 0;
    virtual int Set(int fd, const serial_struct& s) = 0;
    // The sysfs "latency_timer" of the tty (ms), or -1 when the driver has none.
    virtual int LatencyTimerMs(const std::string& ttyName, bool& writable) = 0;
    // The kernel's own.
    static SerialControl& System();
};

class LowLatency {
public:
    enum class Outcome {
        kSet,           // requested now
        kAlready,       // the port had it
        kNotSupported,  // the device does not know the request (a pty)
        kRefused,       // it knows it but refused to set it
    };
    struct Result {
        Outcome outcome = Outcome::kNotSupported;
        int error = 0;             // the errno of a refusal
        int latencyTimerMs = -1;   // the bridge's timer, -1 when it has none
        bool timerWritable = false;
    };

    // Requests low latency on the open tty `fd` whose device is `path`.
    static Result Request(int fd, const std::string& path, SerialControl& control);
    // One line for the operator: what was asked and what the bridge holds.
    static std::string Describe(const Result& r);
};

}  // namespace brumo
