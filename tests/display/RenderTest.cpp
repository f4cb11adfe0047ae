// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a three-jump result file, drawn by `brumotimer-cli render`
// with the default settings, compared pixel for pixel with the golden PNG.
// A change to the picture shows here first; regenerate the golden file with
// the command in tests/data/README.md and look at it before committing.
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace brumo {
namespace {

TEST(Render, AThreeJumpFileMatchesTheGoldenPicture) {
    test::TempDir dir;
    const std::string out = dir.Join("three.png");
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", dir.Join("config").c_str(), 1);
        execl(BRUMO_CLI, BRUMO_CLI, "render", BRUMO_TEST_DATA "/result_three_jumps.csv", "--png",
              out.c_str(), "--size", "1024x768", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QImage got(QString::fromStdString(out));
    QImage want(QStringLiteral(BRUMO_TEST_DATA "/render_three_jumps.png"));
    ASSERT_FALSE(got.isNull());
    ASSERT_FALSE(want.isNull());
    ASSERT_EQ(got.size(), QSize(1024, 768));
    got = got.convertToFormat(QImage::Format_RGB32);
    want = want.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) differing += got.pixel(x, y) != want.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace brumo
