// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/RenderPicture.h"

#include <QGuiApplication>
#include <memory>

#include "display/MainViewDisplay.h"
#include "tools/cli/OffscreenGui.h"
#include "tools/cli/PngFile.h"

namespace brumo {

bool RenderPicture::Write(const StationDocument& doc, const SeriesStatistics& statistics,
                          MessageHost& host, int width, int height, const std::string& png,
                          std::string& error) {
    // No display server is needed: the picture is drawn into an image.
    const std::unique_ptr<QGuiApplication> app = cli::OffscreenGui::Start();
    MainViewDisplay display(doc, host, statistics);
    display.Resize(QSize(width, height));
    display.SetInitialising(false);
    const QImage& picture = display.Paint();
    return cli::PngFile::Write(picture, png, error);
}

}  // namespace brumo
