#include "platform/Cp932.h"

#include <iconv.h>

#include <cerrno>

namespace brumo {
namespace {

// iconv's "CP932" rather than "SHIFT_JIS": it maps 0x8160 to U+FF5E and keeps
// the NEC and IBM extensions that Windows text uses.
int Convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return errno;
    }
    std::string result;
    result.resize(in.size() * 3 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = result.data();
    size_t dstLeft = result.size();
    int err = 0;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                size_t used = result.size() - dstLeft;
                result.resize(result.size() * 2);
                dst = result.data() + used;
                dstLeft = result.size() - used;
                continue;
            }
            err = errno;
            break;
        }
    }
    iconv_close(cd);
    if (err != 0) {
        return err;
    }
    result.resize(result.size() - dstLeft);
    out = std::move(result);
    return 0;
}

}  // namespace

int Cp932::FromUtf8(std::string_view utf8, std::string& out) {
    return Convert("CP932", "UTF-8", utf8, out);
}

int Cp932::ToUtf8(std::string_view cp932, std::string& out) {
    return Convert("UTF-8", "CP932", cp932, out);
}

}  // namespace brumo
