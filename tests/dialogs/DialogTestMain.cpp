// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests: Qt's offscreen platform unless the run names one (CI runs
// the end-to-end test once more on Xvfb with QT_QPA_PLATFORM=xcb).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
