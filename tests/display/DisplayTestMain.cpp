// SPDX-License-Identifier: GPL-3.0-or-later
// The display tests draw into images: a QGuiApplication on the offscreen
// platform gives them fonts without any window system.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
