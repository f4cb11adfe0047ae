// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing from the command line needs Qt's GUI application (fonts, the PDF
// writer) but no display server: one on the offscreen platform, made only
// when none exists yet. The other Qt commands (the library's SQL drivers,
// the spreadsheets' texts) need only Qt's core application. Either speaks
// the interface's language.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace brumo::cli {

class OffscreenGui {
public:
    // The application to keep while drawing; empty when one exists already.
    static std::unique_ptr<QGuiApplication> Start();
    static std::unique_ptr<QCoreApplication> StartCore();
};

}  // namespace brumo::cli
