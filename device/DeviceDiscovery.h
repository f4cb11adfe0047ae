// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the COM port of the timing device: the present ports whose friendly
// names match the known bridges, in a fixed order of preference, each asked
// to identify itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brumo {

class CPulsewrightLib;
class PortCatalog;

struct ComPortList {
    static constexpr size_t kMaxPorts = 256;
    std::vector<uint8_t> numbers;   // COMn, in enumeration order
    std::vector<std::string> names; // friendly names, same order
    int count = 0;
};

class DeviceDiscovery {
public:
    static constexpr uint32_t kIdentifyBaudRate = 256000;

    // Uses `device` for the exchanges (its link must be closed) and `catalog`
    // for the present ports.
    DeviceDiscovery(CPulsewrightLib* device, const PortCatalog& catalog);

    // The line framing of the exchange (the dialog's parity, data and stop bits).
    void SetFraming(uint8_t parity, uint8_t dataBits, uint8_t stopBits);
    // The pause before and after each step of an exchange; 200 ms normally.
    void SetPauseMs(int ms) { pauseMs_ = ms; }

    void EnumComPorts(ComPortList& list) const;
    bool IdentifyDevice(uint8_t port);
    // True with the port and 256000 baud when a device answered.
    bool FindDevicePort(uint8_t& port, uint32_t& baudRate);

    // The friendly-name patterns, in order of preference.
    static const std::vector<std::string>& Patterns();

    // A matching port the last search could not open: its device path and
    // the errno (EACCES: the account may not use it; EBUSY: someone else has it).
    struct Refusal {
        uint8_t port = 0;
        std::string path;
        int error = 0;
    };
    const std::vector<Refusal>& Refusals() const { return refusals_; }

private:
    void Pause() const;

    CPulsewrightLib* device_;
    const PortCatalog& catalog_;
    uint8_t parity_ = 0;
    uint8_t dataBits_ = 8;
    uint8_t stopBits_ = 0;
    int pauseMs_ = 200;
    std::vector<Refusal> refusals_;
};

}  // namespace brumo
