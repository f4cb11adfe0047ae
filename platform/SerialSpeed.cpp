// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart: <asm/termbits.h> cannot share a source file with <termios.h>.
#include "platform/SerialSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace brumo {

// The current settings are read first and only the speed fields change, so the framing and flags
// that SerialLine::Apply has just set survive.
int SerialSpeed::Set(int fd, uint32_t baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return errno;
    }
    // Output and input speed have separate bit fields; both are cleared because BOTHER ORed onto
    // an old code could form another one.
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &tio) != 0) {
        return errno;
    }
    return 0;
}

int SerialSpeed::Get(int fd, uint32_t& inputBaud, uint32_t& outputBaud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return errno;
    }
    inputBaud = tio.c_ispeed;
    outputBaud = tio.c_ospeed;
    return 0;
}

}  // namespace brumo
