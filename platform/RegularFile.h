// SPDX-License-Identifier: GPL-3.0-or-later
// What the station reads and writes as files are regular files: a device
// node, a FIFO or a socket under a chosen name is refused by name, never
// read from (a FIFO would block, /dev/zero would never end) and never
// replaced (a rename over /dev/full would replace the system's own node).
#pragma once

#include <cstdint>
#include <string>

namespace brumo {

class RegularFile {
public:
    // A reason beside errno's numbers, said in words by
    // ErrorNumberText::Reason: the name is a device, a FIFO or a socket.
    static constexpr int kNotRegular = -2;

    // What may stand under an output's name: nothing, or a regular file
    // (through symlinks). 0, EISDIR for a folder, kNotRegular otherwise.
    static int CheckTarget(const std::string& path);
    // True when `path` names a device node, a FIFO or a socket.
    static bool IsSpecial(const std::string& path);
    // Opens `path` for reading only when it is a regular file of at most
    // `maxBytes`: the descriptor (close-on-exec, blocking), or -1 with
    // errno's value, kNotRegular or EFBIG in `reason`. Never waits for a
    // writer of a FIFO.
    static int OpenForReading(const std::string& path, uint64_t maxBytes, int& reason);
    // `chosen` with `extension` (".csv") added when its file name has no
    // '.'; a name that is a device, a FIFO or a socket stays as chosen, so
    // that the writer refuses it by its own name.
    static std::string WithExtension(const std::string& chosen, const char* extension);
};

}  // namespace brumo
