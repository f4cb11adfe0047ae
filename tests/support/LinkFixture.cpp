// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/LinkFixture.h"

#include <stdexcept>

namespace brumo::test {

// Starts emulators that register in a temporary ports folder and offers a catalog over that
// folder; the catalog's other two paths are not created here.
LinkFixture::LinkFixture()
    : catalog_(dir_.Join("ports"), dir_.Join("no-sysfs"), dir_.Join("no-dev")) {
    dir_.MakeDirs("ports");
}

DeviceEmulator& LinkFixture::AddDevice(int com, EmulatorOptions options) {
    options.com = com;
    options.portsFolder = dir_.Join("ports");
    auto device = std::make_unique<DeviceEmulator>(std::move(options));
    if (device->Start() != 0) throw std::runtime_error("emulator did not start");
    devices_.push_back(std::move(device));
    // Stays valid as devices_ grows, since the vector moves pointers, not emulators.
    return *devices_.back();
}

}  // namespace brumo::test
