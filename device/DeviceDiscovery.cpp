// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/DeviceDiscovery.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "device/CPulsewrightLib.h"
#include "platform/PortCatalog.h"

namespace brumo {

DeviceDiscovery::DeviceDiscovery(CPulsewrightLib* device, const PortCatalog& catalog)
    : device_(device), catalog_(catalog) {}

void DeviceDiscovery::SetFraming(uint8_t parity, uint8_t dataBits, uint8_t stopBits) {
    parity_ = parity;
    dataBits_ = dataBits;
    stopBits_ = stopBits;
}

// The order matters: FindDevicePort tries the ports matching an earlier entry before those
// matching a later one. Entries are compared as case-sensitive substrings of the friendly name.
const std::vector<std::string>& DeviceDiscovery::Patterns() {
    static const std::vector<std::string> kPatterns = {"qelmira USB UART", "USB シリアル デバイス",
                                                       "USB Serial Device"};
    return kPatterns;
}

void DeviceDiscovery::Pause() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
}

void DeviceDiscovery::EnumComPorts(ComPortList& list) const {
    list = ComPortList{};
    for (const PortEntry& e : catalog_.List()) {
        if (list.numbers.size() >= ComPortList::kMaxPorts) break;
        // Port numbers are held in 8 bits, as the settings hold them: a port
        // beyond COM255 cannot be named, rather than be probed as another.
        if (e.number < 1 || e.number > 255) continue;
        // Number and name are pushed together, so index i means the same port in both vectors;
        // FindDevicePort relies on that.
        list.numbers.push_back(static_cast<uint8_t>(e.number));
        list.names.push_back(e.friendlyName);
    }
    list.count = static_cast<int>(list.numbers.size());
}

namespace {

// Lends the search's catalog to the device for one exchange.
class CatalogLoan {
public:
    // Remembers the device's present catalog before replacing it. The destructor puts it back on
    // whichever return path IdentifyDevice takes, so the device keeps no pointer to the search's
    // catalog afterwards.
    CatalogLoan(CPulsewrightLib& device, const PortCatalog& catalog)
        : device_(device), previous_(device.GetPortCatalog()) {
        device_.SetPortCatalog(&catalog);
    }
    ~CatalogLoan() { device_.SetPortCatalog(previous_); }

private:
    CPulsewrightLib& device_;
    const PortCatalog* previous_;
};

}  // namespace

// Opens the port, sends "QVID" and accepts the device when the reply is exactly "PulsewrightQv".
// Pauses separate the steps, and once the port is open each way out closes it, leaving the link
// ready for the next candidate.
bool DeviceDiscovery::IdentifyDevice(uint8_t port) {
    if (device_ == nullptr) return false;
    CatalogLoan loan(*device_, catalog_);
    if (int err = device_->SetDcbExchange(port, kIdentifyBaudRate, parity_, dataBits_, stopBits_);
        err != 0) {
        // These errors mean the port exists but could not be used, so they are kept for the user.
        // Other open errors just rule the port out.
        if (err == EACCES || err == EBUSY || err == EPERM) {
            Refusal r;
            r.port = port;
            r.error = err;
            catalog_.Resolve(port, r.path);
            refusals_.push_back(r);
        }
        return false;
    }
    Pause();
    int error = 0;
    if (!device_->SetSendData("QVID", error)) {
        device_->Close();
        return false;
    }
    Pause();
    std::string text;
    if (!device_->ReadReplyText(text, error)) {
        device_->Close();
        return false;
    }
    Pause();
    device_->Close();
    // An exact comparison works because ReadReplyText drops CR and LF; any extra byte in the text
    // makes the port fail.
    return text == "PulsewrightQv";
}

// The pattern loop is the outer one, so preference goes by pattern first and by enumeration order
// second. The first port that identifies itself ends the search; without one, `port` and
// `baudRate` keep the caller's values. Refusals met before a success stay recorded.
bool DeviceDiscovery::FindDevicePort(uint8_t& port, uint32_t& baudRate) {
    refusals_.clear();
    ComPortList list;
    EnumComPorts(list);
    for (const std::string& pattern : Patterns()) {
        for (int i = 0; i < list.count; ++i) {
            if (list.names[i].find(pattern) == std::string::npos) continue;
            if (IdentifyDevice(list.numbers[i])) {
                port = list.numbers[i];
                baudRate = kIdentifyBaudRate;
                return true;
            }
        }
    }
    return false;
}

}  // namespace brumo
