// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/InterfaceTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// The catalogs are built into the program (see language/CMakeLists.txt).
const QString kCatalogFolder = QStringLiteral(":/i18n");

// Both point into the one live object: current at the object itself, catalog at its station_
// member. Neither may outlive it, so the destructor clears them.
InterfaceTranslation* current = nullptr;
const QTranslator* catalog = nullptr;

// The headless code's texts: straight from the catalog, so they are
// translated before (and without) any Qt application.
std::string Lookup(const char* context, const char* source) {
    if (catalog != nullptr) {
        const QString text = catalog->translate(context, source);
        // A translator returns an empty string for a text its catalog lacks; the source text is
        // then returned, so a missing entry still shows words.
        if (!text.isEmpty()) return text.toStdString();
    }
    return source;
}

}  // namespace

InterfaceTranslation::InterfaceTranslation(const InterfaceLanguages::Environment& environment) {
    for (const std::string& wanted : InterfaceLanguages::Preferred(environment)) {
        const QString language = QString::fromStdString(wanted);
        // Stops the search rather than skipping: for "ja" before "en" the language stays "ja" with
        // no catalog, where going on would load English for someone who prefers Japanese.
        if (language == QLatin1String("ja")) break;
        if (station_.load(QStringLiteral("brumotimer_") + language, kCatalogFolder)) {
            language_ = language;
            hasStation_ = true;
            catalog = &station_;
            TextCatalog::Install(&Lookup);
            break;
        }
    }
    // Qt's own buttons and dialogs speak the same language.
    hasQt_ = qt_.load(QStringLiteral("qtbase_") + language_,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Set whether or not an application exists yet: when Attach finds none it does nothing, and
    // AttachToApplication later reaches this object through current.
    current = this;
    Attach();
}

InterfaceTranslation::~InterfaceTranslation() {
    if (hasStation_) {
        // The hook goes before station_ is destroyed, or Lookup would read a dead translator.
        TextCatalog::Install(nullptr);
        catalog = nullptr;
    }
    // The application may have ended before this object, so attached_ alone is not enough to go
    // by.
    if (attached_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(&station_);
        QCoreApplication::removeTranslator(&qt_);
    }
    if (current == this) current = nullptr;
}

void InterfaceTranslation::Attach() {
    if (attached_ || QCoreApplication::instance() == nullptr) return;
    if (hasStation_) QCoreApplication::installTranslator(&station_);
    if (hasQt_) QCoreApplication::installTranslator(&qt_);
    attached_ = true;
}

void InterfaceTranslation::AttachToApplication() {
    if (current != nullptr) current->Attach();
}

QStringList InterfaceTranslation::Available() {
    QStringList languages{QStringLiteral("ja")};
    for (const QString& name :
         QDir(kCatalogFolder).entryList({QStringLiteral("brumotimer_*.qm")})) {
        // Cuts the 11 characters of "brumotimer_" and the 3 of ".qm": "brumotimer_en.qm" has 16,
        // which leaves the 2 of "en".
        languages << name.mid(11, name.size() - 11 - 3);
    }
    return languages;
}

}  // namespace brumo
