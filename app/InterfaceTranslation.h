// SPDX-License-Identifier: GPL-3.0-or-later
// The station in the user's language: loads its own catalog and Qt's for the
// first language the environment asks for that has one, and lets the headless
// code's message texts through the same catalog. Japanese, the language of
// the sources, needs no catalog; the C locales keep it. Lives as long as the
// application object shows texts; only one at a time.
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

private:
    QString language_ = QStringLiteral("ja");
    QTranslator station_;
    QTranslator qt_;
};

}  // namespace brumo
