// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CCommQv.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device/CommEvents.h"

namespace brumo {

// Keeps one serial port open together with an eventfd, and polls both in Read so that another
// thread can end a wait. Bytes from the tty pass through the decoder into the caller's area. A
// break it finds is kept in endedMask_, and from then on Read and Write return its code until the
// port is closed and opened again.
CCommQv::~CCommQv() {
    if (IsOpen()) Close();
}

int CCommQv::Open(int portNumber) {
    if (portNumber < kPortMin || portNumber > kPortMax) return -51;
    if (IsOpen()) return -52;
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) return -58;
    int fd = -1;
    int err = CCommBasis::Open(portNumber, fd);
    // Input left from before the open is discarded, so the first Read does not return old bytes.
    if (err == 0) err = PurgeBuffer(fd);
    if (err != 0) {
        if (fd >= 0) CCommBasis::Close(fd);
        ::close(wakeFd_);
        wakeFd_ = -1;
        return err;
    }
    portHandle_ = fd;
    decoder_ = LineInputDecoder({fErrorChar != 0, ErrorChar, fNull != 0});
    endedMask_ = 0;
    readTimeoutMs = kReadWaitForever;
    return 0;
}

int CCommQv::Close() {
    if (!IsOpen()) return -54;
    int result = CCommBasis::Close(portHandle_);
    ::close(wakeFd_);
    portHandle_ = -1;
    wakeFd_ = -1;
    return result;
}

bool CCommQv::CheckError(uint32_t& mask) const {
    uint32_t ended = endedMask_.load();
    mask = ended;
    return ended == 0;
}

int CCommQv::GetEvErrorNo(uint32_t mask) {
    static const struct {
        uint32_t bit;
        int code;
    } kRanks[] = {{kEvTxEmpty, -72}, {kEvRxFlag, -71}, {kEvRxChar, -70},
                  {kEvRlsd, -69},    {kEvRing, -68},   {kEvErr, -67},
                  {kEvDsr, -66},     {kEvCts, -65},    {kEvBreak, -64}};
    // The first match wins, so with several events the later entries are hidden: a break together
    // with kEvErr gives -67, not -64.
    for (const auto& r : kRanks) {
        if (mask & r.bit) return r.code;
    }
    return 0;
}

void CCommQv::NoteLineEvent(uint32_t mask) {
    endedMask_.fetch_or(mask);
}

void CCommQv::InterruptRead() {
    if (wakeFd_ >= 0) {
        uint64_t one = 1;
        // The eventfd keeps its count, so a wake sent before Read reaches poll still ends that
        // wait.
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

int CCommQv::Read(uint8_t* area, uint32_t& count) {
    count = 0;
    if (!IsOpen()) return -54;
    std::memset(area, 0, 8);
    uint32_t mask = 0;
    if (!CheckError(mask)) return GetEvErrorNo(mask);
    pollfd fds[2] = {{portHandle_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    int ready = ::poll(fds, 2, readTimeoutMs);
    if (ready < 0) return errno == EINTR ? 0 : errno;
    // The wake goes first: input that arrived with it stays in the tty for the next Read.
    if (fds[1].revents & POLLIN) {
        uint64_t drained = 0;
        [[maybe_unused]] ssize_t n = ::read(wakeFd_, &drained, sizeof drained);
        return 0;
    }
    if (ready == 0) return 0;
    // A hang-up with bytes still waiting also sets POLLIN, so those are read before the error is
    // reported.
    if ((fds[0].revents & POLLIN) == 0) {
        return (fds[0].revents & POLLNVAL) ? EBADF : EIO;  // hung up
    }
    uint32_t raw = 0;
    int err = CCommBasis::Read(portHandle_, rawArea_, raw);
    if (err == EAGAIN) return 0;
    if (err != 0) return err;
    count = static_cast<uint32_t>(decoder_.Decode(rawArea_, raw, area));
    // Noted after decoding, so this call still delivers its bytes and the next one returns the
    // event's code.
    if (decoder_.BreakSeen()) NoteLineEvent(kEvBreak);
    return 0;
}

int CCommQv::Write(uint32_t length, const uint8_t* data, uint32_t& count) {
    count = 0;
    if (!IsOpen()) return -54;
    uint32_t mask = 0;
    if (!CheckError(mask)) return GetEvErrorNo(mask);
    return CCommBasis::Write(portHandle_, length, data, count, kWriteWaitMs);
}

}  // namespace brumo
