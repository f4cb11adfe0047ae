// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/emulator/EmulatorScript.h"

#include <cstdlib>
#include <sstream>

namespace brumo {
namespace {

// Turns script text into a list of steps, and bytes into printable escapes and back. Parse takes
// the text line by line, strips comments and outer blanks, and splits the verb from its argument
// at the first space. Arguments then go through ParseNumber or Unescape, and the first line that
// fails ends the parse with a message. Nothing is kept between calls.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits must run to the end of the text. An overflow makes strtoull return its largest value,
// which the limit then refuses; the minus sign is tested because strtoull would accept it and wrap
// the number round. `v` may be changed even when the result is false.
bool ParseNumber(const std::string& s, uint64_t max, uint64_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtoull(s.c_str(), &end, 10);
    return *end == '\0' && v <= max && s[0] != '-';
}

}  // namespace

// On false, `out` holds what was decoded before the bad escape.
bool EmulatorScript::Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out.push_back(in[i]);
            continue;
        }
        if (++i >= in.size()) return false;
        switch (in[i]) {
            case 'r': out.push_back('\r'); break;
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case '\\': out.push_back('\\'); break;
            case 'x': {
                // \x takes exactly two digits, so "\x2341" gives '#' and then the characters "41".
                if (i + 2 >= in.size()) return false;
                int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
                if (hi < 0 || lo < 0) return false;
                out.push_back(static_cast<char>(hi * 16 + lo));
                // Skips the two digits; the loop's own step moves on from the second.
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

std::string EmulatorScript::Escape(const std::string& bytes) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up are above 0x7F in the test below and give a valid index
    // into kHex.
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c >= 0x7F) {
            static const char* kHex = "0123456789ABCDEF";
            out += "\\x";
            // The high half comes first: 0x8A gives 8 and 10, written "8A". A tab comes out as
            // \x09, which Unescape reads back to the same byte.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// On false, `steps` keeps the steps read before the bad line; `error` is written only then.
bool EmulatorScript::Parse(const std::string& text, std::vector<ScriptStep>& steps,
                           std::string& error) {
    steps.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A '#' that starts the line or follows a blank begins a comment
        // (a '#' inside sent bytes is written \x23).
        for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1)) {
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line.erase(hash);
                break;
            }
        }
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        // Trailing blanks go too, so a send that ends in a blank has to write it as \x20.
        line = line.substr(start, line.find_last_not_of(" \t") - start + 1);
        size_t space = line.find(' ');
        std::string verb = line.substr(0, space);
        // Only the first space separates, so the blanks inside "EDGE,  1,  2" survive and match
        // the command as received.
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        ScriptStep step;
        uint64_t v = 0, t = 0;
        bool ok = true;
        if (verb == "expect" && !rest.empty()) {
            step.kind = ScriptStep::Kind::kExpect;
            step.text = rest;
        } else if (verb == "sleep") {
            step.kind = ScriptStep::Kind::kSleep;
            ok = ParseNumber(rest, 3600000, v);
            // Narrowed before `ok` is looked at, which does no harm: a step that failed is never
            // added.
            step.value = static_cast<uint32_t>(v);
        } else if (verb == "send") {
            step.kind = ScriptStep::Kind::kSend;
            ok = Unescape(rest, step.text) && !step.text.empty();
        } else if (verb == "putd") {
            step.kind = ScriptStep::Kind::kPutd;
            size_t sp = rest.find(' ');
            // "putd 2 1500000" gives value 2 and timeUs 1500000. The limits keep the user within 0
            // to 255 and the time within 32 bits, so the casts below lose nothing.
            ok = sp != std::string::npos && ParseNumber(rest.substr(0, sp), 255, v) &&
                 ParseNumber(rest.substr(sp + 1), 0xFFFFFFFFull, t);
            step.value = static_cast<uint32_t>(v);
            step.timeUs = static_cast<uint32_t>(t);
        } else if (verb == "answers" && (rest == "on" || rest == "off")) {
            step.kind = ScriptStep::Kind::kAnswers;
            step.value = rest == "on" ? 1 : 0;
        } else if (verb == "hangup" && rest.empty()) {
            step.kind = ScriptStep::Kind::kHangup;
        } else {
            ok = false;
        }
        if (!ok) {
            // The number counts blank and comment lines too, while the quoted text is the line
            // after trimming.
            error = "script line " + std::to_string(lineNo) + ": cannot read \"" + line + "\"";
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

}  // namespace brumo
