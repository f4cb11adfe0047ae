// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextCatalog.h"

#include <atomic>

namespace brumo {

namespace {
std::atomic<TextCatalog::Lookup> installed{nullptr};
}

void TextCatalog::Install(Lookup lookup) {
    installed.store(lookup);
}

std::string TextCatalog::Text(const char* context, const char* source) {
    const Lookup lookup = installed.load();
    return lookup != nullptr ? lookup(context, source) : std::string(source);
}

std::string TextCatalog::Arg(std::string text, const std::string& value) {
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace brumo
