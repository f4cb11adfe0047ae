// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's picture of a document, drawn without a window (Qt's
// offscreen platform) and written as PNG: `brumotimer-cli render`.
#pragma once

#include <string>

#include "core/LoadedSeries.h"
#include "core/MessageHost.h"
#include "core/StationDocument.h"

namespace brumo {

class RenderPicture {
public:
    // Lays out and paints at width × height and writes the composition
    // surface to `png`; false with a text when it cannot be written.
    static bool Write(const StationDocument& doc, const SeriesStatistics& statistics,
                      MessageHost& host, int width, int height, const std::string& png,
                      std::string& error);
};

}  // namespace brumo
