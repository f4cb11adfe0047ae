// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CCommBasis.h"

#include "platform/LowLatency.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <algorithm>

#include "device/CommErrorText.h"
#include "platform/PortCatalog.h"
#include "platform/SerialLine.h"

namespace brumo {
namespace {

bool IsAcceptedBaudRate(uint32_t rate) {
    static const uint32_t kRates[] = {110,   300,   600,   1200,   2400,   4800,
                                      9600,  14400, 19200, 38400,  56000,  57600,
                                      115200, 128000, 256000, 500000, 1000000};
    for (uint32_t r : kRates) {
        if (r == rate) return true;
    }
    return false;
}

constexpr int kNoHandle = -8;

}  // namespace


int CCommBasis::SetDcbBase(uint32_t baudRate, uint8_t parity, uint8_t dataBits,
                           uint8_t stopBits) {
    if (!IsAcceptedBaudRate(baudRate)) return -1;
    if (parity > 4) return -2;
    if (dataBits < 4 || dataBits > 8) return -3;
    if (stopBits > 2) return -4;
    BaudRate = baudRate;
    ByteSize = dataBits;
    Parity = parity;
    StopBits = stopBits;
    fParity = 1;
    return 0;
}

int CCommBasis::SetDcbFlow(uint32_t rtsControl, uint32_t dtrControl, uint32_t outxCtsFlow,
                           uint32_t outxDsrFlow, uint32_t dsrSensitivity) {
    if (rtsControl > 3) return -5;
    if (dtrControl > 2) return -6;
    fRtsControl = rtsControl;
    fDtrControl = dtrControl;
    fOutxCtsFlow = outxCtsFlow;
    fOutxDsrFlow = outxDsrFlow;
    fDsrSensitivity = dsrSensitivity;
    return 0;
}

int CCommBasis::Open(int portNumber, int& handle) {
    handle = -1;
    if (portNumber < kPortMin || portNumber > kPortMax) return -7;
    std::string path;
    bool found = catalog_ != nullptr ? catalog_->Resolve(portNumber, path)
                                     : PortCatalog::Default().Resolve(portNumber, path);
    if (!found) return ENOENT;
    // Line settings Linux has no form for: RTS toggle, DTR handshake and DSR
    // flow fail clearly instead of running the line some other way.
    if (fRtsControl == 3 || fDtrControl == 2 || fOutxDsrFlow != 0 || fDsrSensitivity != 0) {
        return EINVAL;
    }
    int fd = -1;
    if (int err = SerialLine::OpenExclusive(path, fd); err != 0) return err;
    LineSettings s;
    s.baudRate = BaudRate;
    s.parity = Parity;
    s.dataBits = ByteSize;
    s.stopBits = StopBits;
    s.checkParity = fParity != 0;
    s.ctsOutputFlow = fOutxCtsFlow != 0 || fRtsControl == 2;
    s.xonOutput = fOutX != 0;
    s.xonInput = fInX != 0;
    s.xonChar = XonChar;
    s.xoffChar = XoffChar;
    s.rts = fRtsControl == 1;
    s.dtr = fDtrControl == 1;
    if (int err = SerialLine::Apply(fd, s); err != 0) {
        SerialLine::CloseExclusive(fd);
        return err;
    }
    // A USB bridge hands each reply over at once instead of at its timer.
    lowLatency_ = LowLatency::Request(fd, path, control_ != nullptr ? *control_ : SerialControl::System());
    handle = fd;
    return 0;
}

int CCommBasis::Close(int handle) {
    if (handle < 0) return kNoHandle;
    return SerialLine::CloseExclusive(handle);
}

int CCommBasis::PurgeBuffer(int handle) {
    if (handle < 0) return kNoHandle;
    return SerialLine::Flush(handle);
}

int CCommBasis::Read(int handle, uint8_t* area, uint32_t& count) {
    count = 0;
    if (handle < 0) return kNoHandle;
    ssize_t n = ::read(handle, area, kReadChunk);
    if (n > 0) {
        count = static_cast<uint32_t>(n);
        return 0;
    }
    if (n == 0) return EIO;  // readable but empty: the other side hung up
    return errno == EWOULDBLOCK ? EAGAIN : errno;
}

int CCommBasis::Write(int handle, uint32_t length, const uint8_t* data, uint32_t& count,
                      int waitMs) {
    count = 0;
    if (handle < 0) return kNoHandle;
    using Clock = std::chrono::steady_clock;
    auto waitUntil = [&](Clock::time_point deadline, auto ready) {
        while (!ready()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return EAGAIN;
            pollfd p{handle, POLLOUT, 0};
            if (::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 10))) < 0 &&
                errno != EINTR) {
                return errno;
            }
        }
        return 0;
    };
    // A command goes out whole or not at all: it is started only once what
    // went before has left the output queue and the tty takes output, so a
    // time-out never leaves a cut command to be joined with the next.
    if (int err = waitUntil(Clock::now() + std::chrono::milliseconds(waitMs),
                            [&] { return SerialLine::OutputPending(handle) == 0; });
        err != 0) {
        return err;
    }
    // Once started, the rest is finished even past the wait (a command is a
    // few bytes, so this does not come into play on a working line).
    const auto finish = Clock::now() + std::chrono::milliseconds(kFinishWriteMs);
    while (count < length) {
        ssize_t n = ::write(handle, data + count, length - count);
        if (n > 0) {
            count += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        if (int err = waitUntil(finish, [&] {
                pollfd p{handle, POLLOUT, 0};
                return ::poll(&p, 1, 0) > 0;
            });
            err != 0) {
            return err;
        }
    }
    return 0;
}

}  // namespace brumo
