// SPDX-License-Identifier: GPL-3.0-or-later
// The device search as a service for the conditions dialog: it runs on a
// thread of its own with a link object of its own (never the controller's),
// and reports what it found: the port, or why none (nothing matching, a
// matching port another program holds, one the account may not open).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/CPulsewrightLib.h"
#include "device/DeviceDiscovery.h"

namespace brumo {

class PortCatalog;

struct PortSearchResult {
    bool found = false;
    uint8_t port = 0;
    uint32_t baudRate = 0;
    std::vector<DeviceDiscovery::Refusal> busy;          // held by another program
    std::vector<DeviceDiscovery::Refusal> notPermitted;  // the account may not open it

    // What a finished search found, its refusals sorted by kind.
    static PortSearchResult Of(DeviceDiscovery& search);
    // One line a matching port that could not be used (each after "\r\n"),
    // for the dialog and the command line alike; empty when there is none.
    std::string RefusalText() const;
};

class PortSearch {
public:
    // `catalog`: where the ports are looked up (null: the user's ports).
    explicit PortSearch(const PortCatalog* catalog = nullptr) : catalog_(catalog) {}
    // Waits for a search still running.
    ~PortSearch() { Wait(); }
    PortSearch(const PortSearch&) = delete;
    PortSearch& operator=(const PortSearch&) = delete;

    // The pause of each exchange (200 ms normally).
    void SetPauseMs(int ms) { pauseMs_ = ms; }
    // Starts a search with the dialog's framing; `done` runs on the search
    // thread when it ends. False while a search is running.
    bool Start(uint8_t parity, uint8_t dataBits, uint8_t stopBits,
               std::function<void(const PortSearchResult&)> done);
    bool Running() const { return running_.load(); }
    // Waits until a started search has ended.
    void Wait();

private:
    const PortCatalog* catalog_;
    int pauseMs_ = 200;
    CPulsewrightLib link_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace brumo
