// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/PortSearch.h"

#include <cerrno>

#include "platform/PortCatalog.h"

namespace brumo {

bool PortSearch::Start(uint8_t parity, uint8_t dataBits, uint8_t stopBits,
                       std::function<void(const PortSearchResult&)> done) {
    if (running_.exchange(true)) return false;
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this, parity, dataBits, stopBits, done = std::move(done)] {
        PortCatalog fallback = PortCatalog::Default();
        DeviceDiscovery search(&link_, catalog_ != nullptr ? *catalog_ : fallback);
        search.SetFraming(parity, dataBits, stopBits);
        search.SetPauseMs(pauseMs_);
        PortSearchResult result;
        result.found = search.FindDevicePort(result.port, result.baudRate);
        for (const DeviceDiscovery::Refusal& r : search.Refusals()) {
            if (r.error == EBUSY) result.busy.push_back(r);
            if (r.error == EACCES || r.error == EPERM) result.notPermitted.push_back(r);
        }
        running_ = false;
        if (done) done(result);
    });
    return true;
}

void PortSearch::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace brumo
