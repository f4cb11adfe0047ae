// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorNumberText.h"

#include <locale.h>
#include <string.h>

#include <cstdio>

#include "platform/RegularFile.h"
#include "platform/TextCatalog.h"

namespace brumo {

// Turns error numbers into readable text. Own() and System() fill a fixed pattern, while
// WriteFailure() puts a path and a reason into a translated sentence, asking Reason() for the
// words when it is given an errno.
std::string ErrorNumberText::Own(int32_t code, const char* message) {
    char buf[512];
    // The tables' entries are marked for translation in context "Errors".
    const std::string shown = TextCatalog::Text("Errors", message);
    // A text that does not fit is cut to 511 bytes and still ends in a NUL.
    std::snprintf(buf, sizeof buf, "Error No. [%d] : %s", code, shown.c_str());
    return buf;
}

std::string ErrorNumberText::System(int32_t code) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Error No. [%d] : GetLastError", code);
    return buf;
}

std::string ErrorNumberText::WriteFailure(const std::string& path, int errnum) {
    return WriteFailure(path, Reason(errnum));
}

std::string ErrorNumberText::WriteFailure(const std::string& path, const std::string& reason) {
    return TextCatalog::Arg(TextCatalog::Arg(Tr("Messages", "書き込めませんでした: %1 (%2)"), path),
                            reason);
}

std::string ErrorNumberText::Reason(int errnum) {
    if (errnum == 0) return {};
    if (errnum == RegularFile::kNotRegular) {
        return Tr("Errors", "通常のファイルではありません（デバイス、FIFO またはソケット）。");
    }
    // Made on first use and kept for the life of the process. newlocale gives null when the
    // environment names a locale that is not installed; "C" then takes its place.
    static const locale_t user = [] {
        locale_t l = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        return l != static_cast<locale_t>(nullptr)
                   ? l
                   : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return strerror_l(errnum, user);
}

}  // namespace brumo
