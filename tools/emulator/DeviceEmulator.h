// SPDX-License-Identifier: GPL-3.0-or-later
// The timing device on a pseudo-terminal: answers the station's commands byte
// for byte and simulates jumps on a free-running 32-bit microsecond counter,
// or plays a script of timed replies. Registered in the ports folder as COMn
// with a friendly name, so the station finds and opens it like a real port.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tools/emulator/EmulatorScript.h"

namespace brumo {

struct EmulatorOptions {
    int com = 0;                             // 0: not registered
    std::string name = "qelmira USB UART";   // friendly name of the registration
    std::string portsFolder;                 // empty: the user's ports folder
    std::string identity = "PulsewrightQv";  // answer to QVID
    bool answers = true;                     // false: a port that never answers
    uint32_t flightMinMs = 300, flightMaxMs = 600;
    uint32_t waitMinMs = 400, waitMaxMs = 1200;
    uint32_t seed = 1;
    double blipChance = 0.0;  // an unweighting landing before the real jump
    uint32_t blipMs = 120;    // its flight, within the usual cancel time
    uint32_t counterStart = 0;
    uint32_t toutAfterMs = 0;  // armed and no take-off by then: "TOUT"; 0 never
    // Rebound jumps: armed again within this long after a landing, the
    // athlete takes off that long after it (0-0: every jump after the wait).
    uint32_t contactMinMs = 0, contactMaxMs = 0;
    // Drop jumps: after the wait the athlete lands from a box first, and
    // takes off this long after it (0-0: jumps from standing).
    uint32_t dropContactMinMs = 0, dropContactMaxMs = 0;
    std::vector<ScriptStep> script;  // non-empty: replaces the jump simulation
    bool verbose = false;
    // End the exclusive mode of a program that died holding the line, as a
    // real port's last close does (a look at /proc every 50 ms while the
    // mode is set; pulsewright-emu does, an emulator inside a test need not).
    bool endExclusiveOfGone = false;
};

class DeviceEmulator {
public:
    explicit DeviceEmulator(EmulatorOptions options);
    ~DeviceEmulator();
    DeviceEmulator(const DeviceEmulator&) = delete;
    DeviceEmulator& operator=(const DeviceEmulator&) = delete;

    // For each landing of the jump simulation followed by a STAR: the time
    // from writing the landing to reading the STAR, in ms (the station's
    // re-arming of rebound jumps, with the line both ways).
    std::vector<double> ReArmMs() const;

    // Opens the pseudo-terminal, registers it and starts answering; 0 or errno.
    int Start();
    // Stops, closes the line and removes the registration.
    void Stop();

    const std::string& SlavePath() const { return slavePath_; }
    // Everything the device has received so far.
    std::string Received() const;
    // Waits until `command` has been received `times` times in all.
    bool WaitForCommand(const std::string& command, int times, std::chrono::milliseconds timeout);
    // True once the script has run to its end.
    bool ScriptDone() const { return scriptDone_.load(); }
    // Writes bytes as one chunk now (from any thread).
    void Send(const std::string& bytes);
    // Closes the line as an unplugged device does.
    void Hangup();

private:
    struct Pending {
        std::chrono::steady_clock::time_point at;
        std::string bytes;
    };
    void Loop();
    void OnBytes(const char* data, size_t n);
    void OnCommand(const std::string& body);
    void Arm();
    void RunScript();
    void Write(const std::string& bytes);
    std::string Putd(uint32_t user, uint32_t timeUs);
    uint32_t CounterAt(std::chrono::steady_clock::time_point t) const;
    int Register();
    void ReleaseExclusiveOfGoneUser();
    // True when process `pid` has the line open (our own end not counted).
    bool HoldsLine(pid_t pid) const;
    void Unregister();

    EmulatorOptions options_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    std::string linkPath_;
    int lockFd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hangup_{false};
    std::atomic<bool> scriptDone_{false};
    std::chrono::steady_clock::time_point t0_;
    std::mt19937 rng_;
    uint32_t capture_ = 0;
    std::string line_;
    std::vector<Pending> pending_;                         // jump simulation, by time
    std::chrono::steady_clock::time_point lastLanding_{};  // of the jump simulation
    std::chrono::steady_clock::time_point landingSent_{};  // the last landing written
    std::vector<double> reArmMs_;                          // landing written to STAR read
    size_t scriptPos_ = 0;
    std::chrono::steady_clock::time_point scriptSleepUntil_{};
    std::chrono::steady_clock::time_point nextUserLook_{};
    pid_t holder_ = 0;  // who had the line open at the last look
    std::map<std::string, int> consumed_;

    mutable std::mutex mutex_;  // guards received_, counts_, outbox_, reArmMs_
    std::string received_;
    std::map<std::string, int> counts_;
    std::vector<std::string> outbox_;
};

}  // namespace brumo
