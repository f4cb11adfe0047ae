// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/CliDevice.h"

#include <cstdio>
#include <string>

#include "device/DeviceDiscovery.h"
#include "device/PortSearch.h"
#include "platform/PortCatalog.h"
#include "tools/cli/TerminalHost.h"

namespace brumo::cli {

// Searches with the framing of the settings file, as the dialog's OK does.
// Without a device, says so, and names the matching ports that could not be
// opened (permissions, another program) so the user knows what to fix.
bool FindDevice(const MeasurementSettings& settings, CPulsewrightLib& device, uint8_t& port,
                uint32_t& baud) {
    PortCatalog catalog = PortCatalog::Default();
    DeviceDiscovery search(&device, catalog);
    search.SetFraming(settings.parity, settings.dataBits, settings.stopBits);
    const PortSearchResult result = PortSearchResult::Of(search);
    port = result.port;
    baud = result.baudRate;
    if (result.found) return true;
    std::fprintf(stderr, "%s\n",
                 TerminalHost::ForTerminal(Tr("Cli", kNoDevice) + result.RefusalText()).c_str());
    return false;
}

}  // namespace brumo::cli
