// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/OffscreenGui.h"

namespace brumo::cli {

std::unique_ptr<QGuiApplication> OffscreenGui::Start() {
    if (QGuiApplication::instance() != nullptr) return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "brumotimer-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace brumo::cli
