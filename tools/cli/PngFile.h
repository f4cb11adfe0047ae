// SPDX-License-Identifier: GPL-3.0-or-later
// A picture written as a PNG file, whole or not at all (AtomicFile): never
// through a device, a FIFO or a socket that stands under the name.
#pragma once

#include <QImage>
#include <string>

namespace brumo::cli {

class PngFile {
public:
    // False with a text naming `path` and the reason.
    static bool Write(const QImage& picture, const std::string& path, std::string& error);
};

}  // namespace brumo::cli
