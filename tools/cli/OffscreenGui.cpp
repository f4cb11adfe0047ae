// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/OffscreenGui.h"

#include "language/InterfaceTranslation.h"

namespace brumo::cli {

// Creates the Qt application a command needs, with the GUI or core only, and gives it to the
// caller to keep; null means that one exists already.
std::unique_ptr<QGuiApplication> OffscreenGui::Start() {
    if (QGuiApplication::instance() != nullptr) return nullptr;
    // Must be set first: the constructor reads it to choose the platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, since Qt refers to argc and argv as long as the application lives.
    static int argc = 1;
    static char name[] = "brumotimer-cli";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // Drawn texts (labels, reports) in the language the messages use.
    InterfaceTranslation::AttachToApplication();
    return app;
}

std::unique_ptr<QCoreApplication> OffscreenGui::StartCore() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    static int argc = 1;
    static char name[] = "brumotimer-cli";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    InterfaceTranslation::AttachToApplication();
    return app;
}

}  // namespace brumo::cli
