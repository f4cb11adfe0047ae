// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/FontFaces.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

#include "platform/Cp932.h"

namespace brumo {
namespace {

// Turns a code page 932 face name into an installed font family and builds unsmoothed, pixel-sized
// fonts from it. Family decodes the name, has Resolve look it up once per distinct name and keeps
// the answer for the life of the process; Make sets size and drawing flags on top.
QString Resolve(const QString& requested) {
    const QStringList installed = QFontDatabase::families();
    if (requested == QStringLiteral("ＭＳ Ｐゴシック") || requested == QStringLiteral("MS PGothic")) {
        if (installed.contains(QStringLiteral("IPAPGothic"))) return QStringLiteral("IPAPGothic");
    } else if (installed.contains(requested)) {
        return requested;
    }
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        return family;
    }
    return requested;  // Qt picks its own fallback
}

}  // namespace

QString FontFaces::Family(std::string_view cp932Face) {
    static QMutex mutex;
    static QHash<QString, QString> resolved;
    const QString requested = QString::fromStdString(Cp932::Show(cp932Face));
    // The lock spans lookup, insertion and the copy out, since an insertion by another thread
    // could rehash the table under the iterator.
    QMutexLocker lock(&mutex);
    auto it = resolved.find(requested);
    if (it == resolved.end()) it = resolved.insert(requested, Resolve(requested));
    return *it;
}

QFont FontFaces::Make(std::string_view cp932Face, int pixelSize) {
    QFont font(Family(cp932Face));
    // QFont refuses pixel sizes of zero or less, so those become 1.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace brumo
