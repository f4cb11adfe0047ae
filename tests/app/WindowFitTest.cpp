// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window's frame goes in a work area: whole, title bar counted.
#include "app/WindowFit.h"

#include <gtest/gtest.h>

namespace brumo {
namespace {

// Checks, row by row, the outer frame computed from a work area, the decoration widths and the
// wanted inner rectangle. Each expected frame lies wholly within its area.
TEST(WindowFit, TheWholeFrameLandsInsideTheWorkArea) {
    const QMargins openbox(1, 20, 1, 5);  // left, title bar, right, bottom
    const struct {
        const char* what;
        QRect available;
        QMargins decorations;
        QRect inside;
        // On a first start the inner size is taken as the whole frame's, 1024 by 768 with the
        // title bar. Otherwise the margins are added: 800 by 500 becomes 802 by 525.
        bool first;
        // A frame past an edge moves back: 1366 - 802 = 564 and 728 - 525 = 203. One larger than
        // the area shrinks to it.
        QRect frame;
    } cases[] = {
        {"first start, room", {0, 0, 1280, 1024}, openbox, {1, 20, 1024, 768}, true, {0, 0, 1024, 768}},
        {"first start, frame not known yet", {0, 0, 1280, 1024}, {}, {0, 0, 1024, 768}, true,
         {0, 0, 1024, 768}},
        {"first start, laptop with a panel", {0, 0, 1366, 728}, openbox, {1, 20, 1024, 768}, true,
         {0, 0, 1024, 728}},
        {"saved size kept where it fits", {0, 0, 1366, 728}, openbox, {101, 70, 800, 500}, false,
         {100, 50, 802, 525}},
        {"saved on a larger screen", {0, 0, 1366, 728}, openbox, {301, 220, 1800, 1300}, false,
         {0, 0, 1366, 728}},
        {"off the right and bottom edges", {0, 0, 1366, 728}, openbox, {1001, 620, 800, 500}, false,
         {564, 203, 802, 525}},
        {"above a panel at the top", {0, 30, 1366, 738}, openbox, {11, 20, 800, 500}, false,
         {10, 30, 802, 525}},
        {"on a second screen", {1366, 0, 1920, 1080}, openbox, {1201, 20, 800, 500}, false,
         {1366, 0, 802, 525}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowFit::Frame(c.available, c.decorations, c.inside, c.first), c.frame) << c.what;
    }
}

}  // namespace
}  // namespace brumo
