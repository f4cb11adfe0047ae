// SPDX-License-Identifier: GPL-3.0-or-later
// Any line speed through termios2/BOTHER, so that rates without a Bnnn
// constant (14400, 56000, 128000, 256000) work as well as the usual ones.
#pragma once

#include <cstdint>

namespace brumo {

class SerialSpeed {
public:
    // Sets input and output speed; 0 or an errno.
    static int Set(int fd, uint32_t baud);
    // Reads the speed back; 0 or an errno.
    static int Get(int fd, uint32_t& inputBaud, uint32_t& outputBaud);
};

}  // namespace brumo
