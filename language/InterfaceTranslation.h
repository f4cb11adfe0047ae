// SPDX-License-Identifier: GPL-3.0-or-later
// The station in the user's language: loads its own catalog and Qt's for the
// first language the environment asks for that has one, and lets the headless
// code's message texts through the same catalog. Japanese, the language of
// the sources, needs no catalog; the C locales keep it. The command line
// makes one before any Qt application exists (its messages are translated
// at once) and attaches it to the application it makes later for drawing;
// the window makes it after its application (attached at once). Only one at
// a time; lives as long as texts are shown.
#pragma once

#include <QString>
#include <QTranslator>

#include "platform/InterfaceLanguages.h"

namespace brumo {

class InterfaceTranslation {
public:
    explicit InterfaceTranslation(const InterfaceLanguages::Environment& environment);
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

    // "ja" for the source texts, else the catalog's language ("en").
    QString Language() const { return language_; }
    // The languages with a catalog of the station's own, source first.
    static QStringList Available();
    // Installs the catalogs into the application made after this (Qt's
    // translate() and Qt's own dialogs); nothing without one or without a
    // translation in use.
    static void AttachToApplication();

private:
    void Attach();

    QString language_ = QStringLiteral("ja");
    QTranslator station_;
    QTranslator qt_;
    bool hasStation_ = false, hasQt_ = false, attached_ = false;
};

}  // namespace brumo
