// SPDX-License-Identifier: GPL-3.0-or-later
// The library tests need Qt's core application (the SQL drivers are plugins)
// and nothing of a GUI.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
