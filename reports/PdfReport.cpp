// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PdfReport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "platform/AtomicFile.h"

namespace brumo {

// Renders the pages into memory first; Write then hands the finished bytes to AtomicFile in one
// call, so painting is over before the file is touched.
QByteArray PdfReport::Bytes(int pages, const PagePainter& paint, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer before the bytes are returned,
        // since the PDF is completed only then.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("BrumoTimerQv"));
        QPainter p(&writer);
        for (int page = 0; page < pages; ++page) {
            // The writer opens on its first page, so three pages need two breaks.
            if (page > 0) writer.newPage();
            paint(p, page);
        }
    }
    return bytes;
}

bool PdfReport::Write(const std::string& path, int pages, const PagePainter& paint,
                      const QString& title, std::string& error) {
    const QByteArray bytes = Bytes(pages, paint, title);
    return AtomicFile::Write(path, std::string_view(bytes.constData(), bytes.size()), error);
}

}  // namespace brumo
