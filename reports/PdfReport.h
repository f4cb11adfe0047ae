// SPDX-License-Identifier: GPL-3.0-or-later
// Writes pages into a PDF file (vector, fonts embedded) that appears whole
// under its name or not at all. The pages are A4 portrait, painted by the
// caller in points.
#pragma once

#include <QPainter>
#include <functional>
#include <string>

namespace brumo {

class PdfReport {
public:
    using PagePainter = std::function<void(QPainter& p, int page)>;
    // `pages` pages to `path`; false with a message that names the file
    // and says why (the reason in the user's language).
    static bool Write(const std::string& path, int pages, const PagePainter& paint,
                      const QString& title, std::string& error);
    // The same into memory (the print preview, benchmarks).
    static QByteArray Bytes(int pages, const PagePainter& paint, const QString& title);
};

}  // namespace brumo
