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
    // As QString::arg: the lowest-numbered place (%1..%9) takes the value,
    // so a translator may put the places in any order.
    char lowest = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char d = text[i + 1];
        if (text[i] == '%' && d >= '1' && d <= '9' && (lowest == 0 || d < lowest)) lowest = d;
    }
    if (lowest == 0) return text;
    const std::string place{'%', lowest};
    for (size_t at = text.find(place); at != std::string::npos;
         at = text.find(place, at + value.size())) {
        text.replace(at, 2, value);
    }
    return text;
}

}  // namespace brumo
