// SPDX-License-Identifier: GPL-3.0-or-later
// The legacy X11 window name (WM_NAME) written so every client reads it.
// Qt writes it in the locale's encoding through Xlib, and when Xlib cannot
// use the locale (one the system has not generated, say) it writes the raw
// UTF-8 bytes typed as Latin-1 STRING: window lists and pagers that read
// WM_NAME then show mojibake. Written again as COMPOUND_TEXT converted from
// UTF-8, which does not depend on the locale. Does nothing off X11.
#pragma once

#include <QString>

class QWidget;

namespace brumo {

class X11WindowName {
public:
    // `window` must be a top-level widget; before it has a native window
    // nothing is written (Qt writes the name when it creates one: call
    // again after it is shown).
    static void Write(QWidget& window, const QString& title);
    // WM_NAME as a client decodes it; empty off X11 or when there is none.
    static QString Read(QWidget& window);
};

}  // namespace brumo
