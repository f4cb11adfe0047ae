// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SubjectRules.h"

#include <algorithm>

namespace brumo {

// Accepts non-empty names without control bytes; the unsigned cast keeps bytes from 0x80 up from
// testing below 0x20.
bool SubjectRules::NameOk(std::string_view typed) {
    return !typed.empty() && std::none_of(typed.begin(), typed.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

}  // namespace brumo
