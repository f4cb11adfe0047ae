// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace brumo {
namespace {

constexpr char kStandIn[] = "\xEF\xBF\xBD";  // U+FFFD

// One iconv descriptor per direction and thread, opened on first use and
// kept: opening one costs far more than a short conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    static Converter& ToCp932() {
        thread_local Converter c("CP932", "UTF-8");
        return c.Reset();
    }
    static Converter& FromCp932() {
        thread_local Converter c("UTF-8", "CP932");
        return c.Reset();
    }

    // Converts as much of `in` as it can into `out` (appending); returns 0
    // when all of it went, else the errno at the byte where it stopped
    // (`in` then starts at that byte).
    int Run(std::string_view& in, std::string& out) {
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t used = out.size();
        out.resize(used + in.size() * 3 + 4);
        int err = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            err = errno;
            break;
        }
        out.resize(used);
        in.remove_prefix(in.size() - srcLeft);
        return err;
    }

private:
    // Back to the initial state, whatever an earlier failed call left.
    Converter& Reset() {
        if (ok()) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return *this;
    }

    iconv_t cd_;
};

// iconv's "CP932" rather than "SHIFT_JIS": it maps 0x8160 to U+FF5E and keeps
// the NEC and IBM extensions that Windows text uses.
int Strict(Converter& c, std::string_view in, std::string& out) {
    if (!c.ok()) return EINVAL;
    std::string result;
    if (int err = c.Run(in, result); err != 0) return err;
    out = std::move(result);
    return 0;
}

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

}  // namespace

int Cp932::FromUtf8(std::string_view utf8, std::string& out) {
    std::string bytes;
    if (int err = Strict(Converter::ToCp932(), utf8, bytes); err != 0) return err;
    // A character the table only approximates (U+301C becomes the 0x8160 that
    // reads back as U+FF5E) is not held: what was typed must come back.
    std::string back;
    if (Strict(Converter::FromCp932(), bytes, back) != 0 || back != utf8) return EILSEQ;
    out = std::move(bytes);
    return 0;
}

int Cp932::ToUtf8(std::string_view cp932, std::string& out) {
    return Strict(Converter::FromCp932(), cp932, out);
}

std::string Cp932::Show(std::string_view cp932) {
    // Plain ASCII (numbers, most of what is drawn) is the same in UTF-8.
    if (std::all_of(cp932.begin(), cp932.end(),
                    [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
        return std::string(cp932);
    }
    std::string out;
    Converter& c = Converter::FromCp932();
    if (!c.ok()) {
        // No converter at all: ASCII still shows, everything else stands in.
        for (unsigned char b : cp932)
            out += b < 0x80 ? std::string(1, static_cast<char>(b)) : kStandIn;
        return out;
    }
    while (!cp932.empty()) {
        if (c.Run(cp932, out) == 0) break;
        const auto lead = static_cast<unsigned char>(cp932[0]);
        const bool pair = cp932.size() >= 2 && IsLeadByte(lead) &&
                          IsTrailByte(static_cast<unsigned char>(cp932[1]));
        cp932.remove_prefix(pair ? 2 : 1);
        out += kStandIn;
    }
    return out;
}

std::string Cp932::Bytes(std::string_view utf8) {
    std::string out;
    if (FromUtf8(utf8, out) != 0) {
        // Only a slip in the program's own texts gets here; it shows in the file.
        out.assign(utf8.size(), '?');
    }
    return out;
}

size_t Cp932::Columns(std::string_view utf8) {
    size_t columns = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            ++columns;
            ++i;
            continue;
        }
        size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + n > utf8.size()) n = utf8.size() - i;
        const std::string_view one = utf8.substr(i, n);
        i += n;
        std::string bytes;
        if (FromUtf8(one, bytes) == 0) {
            columns += bytes.size();
            continue;
        }
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(one[k]) & 0x3F);
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
        columns += wide ? 2 : 1;
    }
    return columns;
}

}  // namespace brumo
