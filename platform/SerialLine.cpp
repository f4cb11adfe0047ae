// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SerialLine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "platform/SerialSpeed.h"

namespace brumo {

int SerialLine::OpenExclusive(const std::string& path, int& fd) {
    fd = -1;
    int f = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (f < 0) {
        return errno;
    }
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(f);
        return err;
    }
    struct termios probe {};
    if (::tcgetattr(f, &probe) != 0) {
        int err = errno;
        ::close(f);
        return err;
    }
    // Keeps other non-root openers out, as the exclusive open of a COM port
    // does; a line that cannot be made exclusive is not used.
    if (::ioctl(f, TIOCEXCL) != 0) {
        int err = errno;
        ::close(f);
        return err;
    }
    fd = f;
    return 0;
}

int SerialLine::CloseExclusive(int fd) {
    ::ioctl(fd, TIOCNXCL);
    return ::close(fd) == 0 ? 0 : errno;
}

int SerialLine::Apply(int fd, const LineSettings& s) {
    if (s.dataBits < 5 || s.dataBits > 8 || s.stopBits == 1 || s.stopBits > 2 || s.parity > 4 ||
        s.baudRate == 0) {
        return EINVAL;
    }
    struct termios tio {};
    if (::tcgetattr(fd, &tio) != 0) {
        return errno;
    }
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_iflag |= PARMRK;
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS |
                                          HUPCL);
    tio.c_cflag |= CREAD | CLOCAL;
    static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= kSizes[s.dataBits - 5];
    switch (s.parity) {
        case 1: tio.c_cflag |= PARENB | PARODD; break;
        case 2: tio.c_cflag |= PARENB; break;
        case 3: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case 4: tio.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    if (s.parity != 0 && s.checkParity) tio.c_iflag |= INPCK;
    if (s.stopBits == 2) tio.c_cflag |= CSTOPB;
    if (s.ctsOutputFlow) tio.c_cflag |= CRTSCTS;
    if (s.xonOutput) tio.c_iflag |= IXON;
    if (s.xonInput) tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // A speed set earlier through termios2 reads back as BOTHER, which the C
    // library refuses; park a standard one here, the real rate follows below.
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        return errno;
    }
    if (int err = SerialSpeed::Set(fd, s.baudRate); err != 0) {
        return err;
    }
    uint32_t in = 0, out = 0;
    if (int err = SerialSpeed::Get(fd, in, out); err != 0) {
        return err;
    }
    // Drivers may round to what their clock can make; more than a UART's
    // tolerance off means the rate is not really supported.
    const double want = s.baudRate;
    if (std::fabs(out - want) > want * 0.02 || std::fabs(in - want) > want * 0.02) {
        return EINVAL;
    }
    return SetModemLines(fd, s.rts, s.dtr);
}

int SerialLine::SetModemLines(int fd, bool rts, bool dtr) {
    int set = (rts ? TIOCM_RTS : 0) | (dtr ? TIOCM_DTR : 0);
    int clear = (rts ? 0 : TIOCM_RTS) | (dtr ? 0 : TIOCM_DTR);
    for (auto [request, bits] : {std::pair{TIOCMBIS, set}, std::pair{TIOCMBIC, clear}}) {
        if (bits != 0 && ::ioctl(fd, request, &bits) != 0) {
            if (errno == ENOTTY || errno == EINVAL || errno == ENOTSUP) {
                return 0;  // a pty has no modem lines
            }
            return errno;
        }
    }
    return 0;
}

int SerialLine::OutputPending(int fd) {
    int pending = 0;
    return ::ioctl(fd, TIOCOUTQ, &pending) == 0 ? pending : 0;
}

int SerialLine::Flush(int fd) {
    return ::tcflush(fd, TCIOFLUSH) == 0 ? 0 : errno;
}

}  // namespace brumo
