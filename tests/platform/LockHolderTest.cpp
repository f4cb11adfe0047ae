// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LockHolder.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace brumo {
namespace {

// The holder is read from the system's list: the file's own line, not a
// waiter's, another file's or a lock without a process (an open file
// description's lock lists -1).
TEST(LockHolder, TheFilesHolderIsFoundInTheSystemsList) {
    const dev_t device = makedev(0xfd, 0x01);
    const std::string locks =
        "1: OFD   ADVISORY  WRITE -1 fd:01:77 0 EOF\n"
        "2: FLOCK  ADVISORY  WRITE 4321 fd:01:76 0 EOF\n"
        "3: FLOCK  ADVISORY  WRITE 1234 fd:01:77 0 EOF\n"
        "3: -> FLOCK  ADVISORY  WRITE 999 fd:01:77 0 EOF\n";
    struct Case {
        ino_t inode;
        pid_t holder;
    } cases[] = {{77, 1234}, {76, 4321}, {78, 0}};
    for (const Case& c : cases) EXPECT_EQ(LockHolder::FindIn(locks, device, c.inode), c.holder) << c.inode;
    EXPECT_EQ(LockHolder::FindIn(locks, makedev(8, 1), 77), 0);
    EXPECT_EQ(LockHolder::FindIn("", device, 77), 0);
}

}  // namespace
}  // namespace brumo
