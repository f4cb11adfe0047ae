// SPDX-License-Identifier: GPL-3.0-or-later
// The device search on the terminal, for find and measure.
#pragma once

#include <cstdint>

#include "settings/MeasurementSettings.h"
#include "device/CPulsewrightLib.h"
#include "platform/TextCatalog.h"

namespace brumo::cli {

// A terminal has no OK button: what its user can do is run the command again.
inline constexpr const char* kNoDevice = BRUMO_TR_NOOP(
    "Cli",
    "装置が未接続です。装置を接続してから、もう一度実行してください (ports で一覧を確認できます)");

// Searches with the framing of the settings file, as the dialog's OK does.
// Without a device, says so, and names the matching ports that could not be
// opened (permissions, another program) so the user knows what to fix.
bool FindDevice(const MeasurementSettings& settings, CPulsewrightLib& device, uint8_t& port,
                uint32_t& baud);

}  // namespace brumo::cli
