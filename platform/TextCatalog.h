// SPDX-License-Identifier: GPL-3.0-or-later
// The words a person reads, in the language of the program that shows them.
// The window installs a lookup at its start; without one (the command line)
// every text is its Japanese source, byte for byte.
#pragma once

#include <string>

// Marks a table entry as translatable; the entry itself stays the source.
// scripts/update-translations.sh tells lupdate about this name and Tr().
#define BRUMO_TR_NOOP(context, source) source

namespace brumo {

class TextCatalog {
public:
    // A translation of a UTF-8 source text, as UTF-8.
    using Lookup = std::string (*)(const char* context, const char* source);
    // Installed once before any thread that shows texts starts; nullptr
    // returns to the sources.
    static void Install(Lookup lookup);
    static std::string Text(const char* context, const char* source);
    // `text` with its lowest-numbered place ("%1", then "%2", ...) replaced
    // by `value` (the place of a number in a sentence is the translator's to
    // choose).
    static std::string Arg(std::string text, const std::string& value);
};

// The translation of a message text; context and source are literals.
inline std::string Tr(const char* context, const char* source) {
    return TextCatalog::Text(context, source);
}

}  // namespace brumo
