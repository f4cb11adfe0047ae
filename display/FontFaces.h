// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the station's font faces become installed ones: the
// settings name faces as code page 932 bytes, as the Windows stations do.
#pragma once

#include <QFont>
#include <QString>

#include <string_view>

namespace brumo {

class FontFaces {
public:
    // The installed family for a face of the settings: "ＭＳ Ｐゴシック" is
    // IPAPGothic (metric-compatible), or any Japanese face when that is
    // missing; another installed face is itself.
    static QString Family(std::string_view cp932Face);
    // A font of that face with a cell height of `pixelSize` pixels, weight
    // normal, drawn without antialiasing (as the stations draw text).
    static QFont Make(std::string_view cp932Face, int pixelSize);
};

}  // namespace brumo
