// SPDX-License-Identifier: GPL-3.0-or-later
// Emulated timing devices on real pseudo-terminals, registered in a
// temporary ports folder, and a catalog that sees only them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/PortCatalog.h"
#include "tests/support/TempDir.h"
#include "tools/emulator/DeviceEmulator.h"

namespace brumo::test {

// Options of a device that never answers on its own (tests send its bytes).
inline EmulatorOptions Silent() {
    EmulatorOptions o;
    o.answers = false;
    return o;
}

class LinkFixture {
public:
    LinkFixture();
    // Starts an emulator registered as COM<com>; options.com and
    // options.portsFolder are filled in.
    DeviceEmulator& AddDevice(int com, EmulatorOptions options = {});
    const PortCatalog& Catalog() const { return catalog_; }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    PortCatalog catalog_;
    std::vector<std::unique_ptr<DeviceEmulator>> devices_;
};

}  // namespace brumo::test
