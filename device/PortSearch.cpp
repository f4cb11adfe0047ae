// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/PortSearch.h"

#include <cerrno>

#include "platform/PortCatalog.h"
#include "platform/TextCatalog.h"

namespace brumo {

// Runs the whole search on the calling thread, then sorts its refusals. They can be present even
// when `found` is true, from ports tried before the one that answered.
PortSearchResult PortSearchResult::Of(DeviceDiscovery& search) {
    PortSearchResult result;
    result.found = search.FindDevicePort(result.port, result.baudRate);
    for (const DeviceDiscovery::Refusal& r : search.Refusals()) {
        if (r.error == EBUSY) {
            result.busy.push_back(r);
        } else {
            // EACCES, EPERM: the device node's mode; anything else the
            // account cannot get past is said the same way.
            result.notPermitted.push_back(r);
        }
    }
    return result;
}

std::string PortSearchResult::RefusalText() const {
    std::string text;
    for (const DeviceDiscovery::Refusal& r : busy) {
        text += "\r\n" + TextCatalog::Arg(TextCatalog::Arg(Tr("Messages",
                                                              "COM%1 (%2) は他のプログラムが使用中です。"),
                                                           std::to_string(r.port)),
                                          r.path);
    }
    for (const DeviceDiscovery::Refusal& r : notPermitted) {
        text += "\r\n" +
                TextCatalog::Arg(
                    TextCatalog::Arg(Tr("Messages",
                                        "COM%1 (%2) はありますが、このアカウントには使用する権限が"
                                        "ありません（通常は dialout グループへの参加が必要です）。"),
                                     std::to_string(r.port)),
                    r.path);
    }
    return text;
}

bool PortSearch::Start(uint8_t parity, uint8_t dataBits, uint8_t stopBits,
                       std::function<void(const PortSearchResult&)> done) {
    // The exchange tests and claims the flag in one step, so of two simultaneous calls one gets
    // through.
    if (running_.exchange(true)) return false;
    // An ended search leaves its thread joinable, and assigning over a joinable std::thread
    // terminates the program. The join also waits for a `done` callback still at work.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this, parity, dataBits, stopBits, done = std::move(done)] {
        // Lives on the search thread's stack and is declared before `search`, which keeps a
        // reference to the catalog it is given.
        PortCatalog fallback = PortCatalog::Default();
        DeviceDiscovery search(&link_, catalog_ != nullptr ? *catalog_ : fallback);
        search.SetFraming(parity, dataBits, stopBits);
        search.SetPauseMs(pauseMs_);
        const PortSearchResult result = PortSearchResult::Of(search);
        // Cleared before the callback, so Running() is already false when `done` sees the result.
        // The result is a local: `done` must copy what it wants to keep.
        running_ = false;
        if (done) done(result);
    });
    return true;
}

void PortSearch::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace brumo
