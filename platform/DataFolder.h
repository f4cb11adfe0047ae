// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user data folder: $XDG_CONFIG_HOME/qelmira/BrumoTimer/, with
// ~/.config when XDG_CONFIG_HOME is unset or not absolute.
#pragma once

#include <string>

namespace brumo {

class DataFolder {
public:
    // The folder path ending in '/', or empty when no home can be found.
    static std::string Path();
    // Path() from its inputs: $XDG_CONFIG_HOME, $HOME and the password
    // entry's home (each may be null); only absolute ones count.
    static std::string PathFrom(const char* xdg, const char* home, const char* passwdHome);
    // The folder of registered ports: Path() + "ports/"; empty likewise.
    static std::string PortsPath();
    // Creates `path` and its parents (mode 0700); 0 or an errno.
    static int MakeSure(const std::string& path);
};

}  // namespace brumo
