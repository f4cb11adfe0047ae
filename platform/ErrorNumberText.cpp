#include "platform/ErrorNumberText.h"

#include <cstdio>

namespace brumo {

std::string ErrorNumberText::Own(int32_t code, const char* message) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "Error No. [%d] : %s", code, message);
    return buf;
}

std::string ErrorNumberText::System(int32_t code) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Error No. [%d] : GetLastError", code);
    return buf;
}

}  // namespace brumo
