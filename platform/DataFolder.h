// The per-user data folder: $XDG_CONFIG_HOME/qelmira/BrumoTimer/, with
// ~/.config when XDG_CONFIG_HOME is unset or not absolute.
#pragma once

#include <string>

namespace brumo {

class DataFolder {
public:
    // The folder path ending in '/', or empty when no home can be found.
    static std::string Path();
    // The folder of registered ports: Path() + "ports/"; empty likewise.
    static std::string PortsPath();
    // Creates `path` and its parents (mode 0700); 0 or an errno.
    static int MakeSure(const std::string& path);
};

}  // namespace brumo
