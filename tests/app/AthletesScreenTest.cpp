// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AthletesScreen.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace brumo {
namespace {

// The rows of `image` between `top` and `bottom` holding anything but the
// background: the height of what is drawn there.
int InkHeight(const QImage& image, int top, int bottom, QRgb background) {
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Read across a gym: the last height's digits are at least a quarter of the
// screen high, in the light and the dark palettes; the flag is words, and
// only with flags on.
TEST(AthletesScreen, TheLastHeightIsAQuarterOfTheScreenHighInEveryPalette) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    for (const QPalette& palette : {QPalette(QColor(240, 240, 240)), dark}) {
        AthletesScreen screen;
        screen.setPalette(palette);
        screen.resize(1280, 720);
        AthletesScreen::Shown shown;
        shown.athlete = QStringLiteral("No.24 Watanabe Sakura");
        shown.last = 27.09;
        shown.best = 27.09;
        shown.rank = 4;
        shown.ranked = 4;
        shown.flagged = true;
        screen.Show(shown);
        EXPECT_EQ(screen.LastText(), QStringLiteral("27.1"));
        const QRgb background = palette.color(QPalette::Window).rgb();
        QImage off = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The digits sit between the name and the best of the day.
        EXPECT_GE(InkHeight(off, 130, 490, background), 720 / 4);
        EXPECT_EQ(InkHeight(off, 600, 700, background), 0);  // flags off: nothing below
        screen.SetFlags(true);
        QImage on = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(InkHeight(on, 600, 700, background), 20);
    }
}

}  // namespace
}  // namespace brumo
