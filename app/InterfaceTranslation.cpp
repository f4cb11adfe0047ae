// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InterfaceTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// The catalogs are built into the program (see app/CMakeLists.txt).
const QString kCatalogFolder = QStringLiteral(":/i18n");

// Handed to TextCatalog as a plain function, so it keeps no state: each call asks the translators
// installed at that moment. When none has the text, translate() gives back the source itself.
std::string Lookup(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

}  // namespace

InterfaceTranslation::InterfaceTranslation(const InterfaceLanguages::Environment& environment) {
    for (const std::string& wanted : InterfaceLanguages::Preferred(environment)) {
        const QString language = QString::fromStdString(wanted);
        // Stops before any load, so language_ keeps its initial "ja" and later wishes are not
        // tried: "ja" before "en" stays Japanese. A language whose catalog fails to load just
        // passes to the next.
        if (language == QLatin1String("ja")) break;
        if (station_.load(QStringLiteral("brumotimer_") + language, kCatalogFolder)) {
            language_ = language;
            QCoreApplication::installTranslator(&station_);
            TextCatalog::Install(&Lookup);
            break;
        }
    }
    // Qt's own buttons and dialogs speak the same language.
    if (qt_.load(QStringLiteral("qtbase_") + language_,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_);
    }
}

InterfaceTranslation::~InterfaceTranslation() {
    // The hook goes first, so the headless texts stop asking Qt before the translators are
    // removed.
    TextCatalog::Install(nullptr);
    QCoreApplication::removeTranslator(&station_);
    QCoreApplication::removeTranslator(&qt_);
}

QStringList InterfaceTranslation::Available() {
    QStringList languages{QStringLiteral("ja")};
    for (const QString& name :
         QDir(kCatalogFolder).entryList({QStringLiteral("brumotimer_*.qm")})) {
        // Cuts the 11 characters of "brumotimer_" and the 3 of ".qm": "brumotimer_en.qm" has 16,
        // which leaves 2, "en".
        languages << name.mid(11, name.size() - 11 - 3);
    }
    return languages;
}

}  // namespace brumo
