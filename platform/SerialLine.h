// SPDX-License-Identifier: GPL-3.0-or-later
// The serial line of a tty file descriptor: opening the device exclusively,
// raw mode with the given framing, modem lines, and bounded reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brumo {

struct LineSettings {
    uint32_t baudRate = 9600;
    uint8_t parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t dataBits = 8;  // 5..8 exist on Linux
    uint8_t stopBits = 0;  // 0 one, 2 two; 1 (one and a half) does not exist on Linux
    bool checkParity = true;
    bool ctsOutputFlow = false;  // CRTSCTS
    bool xonOutput = false;      // IXON
    bool xonInput = false;       // IXOFF
    uint8_t xonChar = 0x11;
    uint8_t xoffChar = 0x13;
    bool rts = false;
    bool dtr = false;
};

class SerialLine {
public:
    // Opens the device read/write, non-blocking, without making it the
    // controlling tty, and takes an exclusive lock so a second opener fails
    // with EBUSY. Returns 0 and the descriptor, or an errno.
    static int OpenExclusive(const std::string& path, int& fd);
    // Closes what OpenExclusive opened: the exclusive flag is cleared first,
    // since a tty kept open elsewhere (a pty whose other end the device
    // emulator holds) would otherwise refuse every later non-root open.
    static int CloseExclusive(int fd);
    // Raw mode with the framing of `s`; PARMRK marks breaks and parity errors
    // in the input. Settings Linux has no form for fail with EINVAL. The speed
    // is read back and must be within 2 % of the request.
    static int Apply(int fd, const LineSettings& s);
    // Raises or drops RTS and DTR. A tty without modem lines (a pty) is fine.
    static int SetModemLines(int fd, bool rts, bool dtr);
    // Bytes written but not yet sent (TIOCOUTQ); 0 when the tty cannot tell.
    static int OutputPending(int fd);
    // Discards pending input and output.
    static int Flush(int fd);
};

}  // namespace brumo
