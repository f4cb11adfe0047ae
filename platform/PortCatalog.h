// SPDX-License-Identifier: GPL-3.0-or-later
// Maps port numbers COMn to tty device paths, with friendly names. The
// station holds port numbers in 8 bits (1..255).
//
// Two sources, the first overriding the second:
//  1. the ports folder: entries "COM<n>" (n 1..255) that are symlinks to
//     device nodes, each with an optional "COM<n>.name" text file (one UTF-8
//     line). A program's registration also has "COM<n>.lock", locked while
//     the program runs; one whose lock nobody holds is removed, not listed;
//  2. the real serial ports present in sysfs, numbered by a fixed rule:
//       ttyS<k>   -> COM(k+1)    for k 0..15 (only UARTs that exist)
//       ttyUSB<k> -> COM(k+20)   for k 0..99
//       ttyACM<k> -> COM(k+120)  for k 0..99
//     The kernel gives a new adapter the lowest free index, so plugging in
//     one adapter never renumbers another.
#pragma once

#include <string>
#include <vector>

namespace brumo {

struct PortEntry {
    int number = 0;           // n of COMn, 1..255
    std::string devicePath;   // what opening COMn opens
    std::string friendlyName; // UTF-8, at most 127 bytes
};

class PortCatalog {
public:
    static constexpr int kMaxNameBytes = 127;

    PortCatalog(std::string portsFolder, std::string sysfsTtyRoot, std::string devRoot);
    // The user's ports folder in the data folder, /sys/class/tty and /dev.
    static PortCatalog Default();

    // Present ports in ascending number.
    std::vector<PortEntry> List() const;
    // The device path of COMn; false when no such port is present.
    bool Resolve(int number, std::string& devicePath) const;

    // The number the fixed rule gives a tty name, or 0 for none.
    static int DefaultNumber(const std::string& ttyName);

private:
    std::vector<PortEntry> ListSysfs() const;
    std::vector<PortEntry> ListFolder() const;
    std::string SysfsFriendlyName(const std::string& ttyName) const;

    std::string portsFolder_;
    std::string sysfsRoot_;
    std::string devRoot_;
};

}  // namespace brumo
