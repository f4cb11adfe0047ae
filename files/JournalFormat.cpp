// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/JournalFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "core/JumpTestTerms.h"
#include "core/JumpType.h"
#include "platform/NumberText.h"

namespace brumo {
namespace {

// Turns the changes of a jump series into checksummed text lines and rebuilds the series from
// them. The writers return a bare payload, which Line must wrap before Parse accepts it. Parse
// checks the sum and passes the payload to Apply, which updates one shared Reading or refuses. A
// start line, S or B, has to come first, as other records are refused until one is read. At the
// end Parse pairs the instants and lets ApplyCaptures replay leftover captures. A refused line is
// counted, and that count widens what later lines may claim.
uint32_t Checksum(const char* data, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        // The xor comes before the multiplication, and the product wraps at 32 bits. Changing the
        // order or either constant would make existing journals read as damaged.
        h ^= static_cast<uint8_t>(data[i]);
        h *= 16777619u;
    }
    return h;
}

std::string Hex(const std::string& bytes) {
    // An empty text still needs a visible word: a B line is checked by its word count, and a blank
    // last word would vanish in Words.
    if (bytes.empty()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Lower case alone is accepted, matching the digits Hex writes; "A" gives -1.
int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The inverse of Hex: "4a" becomes 4 * 16 + 10 = 74. On failure `bytes` may hold the part already
// decoded, so callers drop the whole record.
bool FromHex(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text == "-") return true;
    if (text.size() % 2 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = Nibble(text[i]), lo = Nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// A whole unsigned decimal of at most `max`.
bool Number(std::string_view text, uint64_t max, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Tested before multiplying, so that v * 10 + 9 still fits in 64 bits. The few values just
        // below UINT64_MAX this refuses lie far above the limits the callers pass.
        if (v > (UINT64_MAX - 9) / 10) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

bool Number32(std::string_view text, uint32_t& out) {
    uint64_t v = 0;
    if (!Number(text, UINT32_MAX, v)) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// A line's list of numbers ("-" for none), each one `accept`ed after those
// before it; `out` is set only when the whole list is good.
bool NumberList(std::string_view text, std::vector<uint32_t>& out,
                const std::function<bool(uint32_t, const std::vector<uint32_t>&)>& accept) {
    std::vector<uint32_t> list;
    if (text != "-") {
        while (true) {
            const size_t comma = text.find(',');
            uint32_t v = 0;
            // Without a comma, substr runs to the end of the text. An empty item, as in "3,,7" or
            // after a trailing comma, fails in Number32 and refuses the list.
            if (!Number32(text.substr(0, comma), v) || !accept(v, list)) return false;
            list.push_back(v);
            if (comma == std::string_view::npos) break;
            text.remove_prefix(comma + 1);
        }
    }
    out = std::move(list);
    return true;
}

// At most `max` words separated by single or repeated spaces; false beyond.
size_t Words(std::string_view payload, std::string_view* words, size_t max) {
    size_t n = 0;
    size_t i = 0;
    while (i < payload.size()) {
        while (i < payload.size() && payload[i] == ' ') ++i;
        if (i == payload.size()) break;
        const size_t start = i;
        while (i < payload.size() && payload[i] != ' ') ++i;
        // Returns max + 1 as soon as a further word appears, so the array is not overrun and the
        // caller can tell "too many" from "exactly full".
        if (n == max) return max + 1;
        words[n++] = payload.substr(start, i - start);
    }
    return n;
}

// The start time "Y.M.D.h.m.s", each 0..255.
bool StartTime(std::string_view text, std::array<uint8_t, 6>& out) {
    std::array<uint8_t, 6> t{};
    size_t field = 0;
    size_t from = 0;
    // Runs one step past the last character so that the end of the text closes the last field as a
    // dot would. "24.5.6.12.30.0" gives six fields; a seventh is refused before it could be
    // stored.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '.') continue;
        uint64_t v = 0;
        if (field >= 6 || !Number(text.substr(from, i - from), 255, v)) return false;
        t[field++] = static_cast<uint8_t>(v);
        from = i + 1;
    }
    if (field != 6) return false;
    out = t;
    return true;
}

// A sensor event as ApplyCaptures reads it: user 2 is a take-off, user 1 a landing, and other
// values have no effect there.
struct Capture {
    uint8_t user;
    uint32_t timeUs;
};

// The series as the lines build it: instants by their number, each known or
// lost with a damaged line.
struct Reading {
    bool begun = false;
    ResultSet series;
    SeriesTerms terms;
    std::vector<uint32_t> values;
    std::vector<uint8_t> known;
    std::vector<Capture> captures;
    bool filed = false;
    // Damaged lines so far: each may have held one instant, so an instant's
    // number may run ahead of those read by at most this many.
    size_t damaged = 0;

    // Drops everything read for an earlier series but keeps `damaged`, which counts over the whole
    // journal.
    void Begin(ResultSet s, const SeriesTerms& t) {
        series = std::move(s);
        terms = t;
        values.clear();
        known.clear();
        captures.clear();
        filed = false;
        begun = true;
    }
    void Set(size_t index, uint32_t value) {
        // Resizing also shortens: writing instant 2 of 6 discards instants 3 to 5. Growing past
        // the end leaves gaps with known 0, so after two instants "T 3 900" makes known 1,1,0,1.
        values.resize(index + 1);
        known.resize(index + 1);
        values[index] = value;
        known[index] = 1;
        filed = false;
    }
};

// Fields go by position: the letter, six time parts, subject, weight bits, trial, capacity and
// name make the 12 words.
bool StartV1(const std::string_view* w, size_t n, Reading& r) {
    if (n != 12) return false;
    ResultSet s;
    uint64_t v = 0;
    for (size_t i = 0; i < 6; ++i) {
        if (!Number(w[1 + i], 255, v)) return false;
        s.startTime[i] = static_cast<uint8_t>(v);
    }
    uint32_t bits = 0;
    if (!Number32(w[7], s.subjectNumber) || !Number32(w[8], bits) ||
        !Number32(w[9], s.trialNumber) || !Number32(w[10], s.instantCapacity) ||
        !FromHex(w[11], s.subjectName)) {
        return false;
    }
    // The weight is stored as its bit pattern, so it comes back exactly, without rounding through
    // decimal text.
    std::memcpy(&s.subjectWeightKg, &bits, sizeof bits);
    SeriesTerms terms;
    // A jump takes two instants, so a capacity of 20 means 10 jumps per set.
    terms.jumpsPerSet = s.instantCapacity / 2;
    r.Begin(std::move(s), terms);
    return true;
}

// Fields may come in any order, and a repeated one overwrites the earlier. Everything is gathered
// in locals and handed to Begin at the end, so a refused line leaves the running series as it was.
bool StartV2(const std::string_view* w, size_t n, Reading& r) {
    ResultSet s;
    SeriesTerms terms;
    bool hasStart = false, hasSubject = false, hasWeight = false, hasTrial = false, hasName = false;
    for (size_t i = 1; i < n; ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view key = w[i].substr(0, eq);
        const std::string_view value = w[i].substr(eq + 1);
        bool ok = true;
        if (key == "v") {
            uint32_t version = 0;
            ok = Number32(value, version) && version >= 2;
        } else if (key == "start") {
            ok = hasStart = StartTime(value, s.startTime);
        } else if (key == "subject") {
            ok = hasSubject = Number32(value, s.subjectNumber);
        } else if (key == "weight") {
            uint32_t bits = 0;
            ok = hasWeight = Number32(value, bits);
            std::memcpy(&s.subjectWeightKg, &bits, sizeof bits);
        } else if (key == "trial") {
            ok = hasTrial = Number32(value, s.trialNumber);
        } else if (key == "capacity") {
            ok = Number32(value, s.instantCapacity);
        } else if (key == "jumps") {
            ok = Number32(value, terms.jumpsPerSet);
        } else if (key == "unweight") {
            ok = Number32(value, terms.unweightCancelMs);
        } else if (key == "name") {
            ok = hasName = FromHex(value, s.subjectName);
        } else if (key == "person") {
            ok = FromHex(value, s.personName);
        } else if (key == "mode") {
            s.rebound = value == "rebound";
        } else if (key == "type") {
            const std::optional<JumpType> type = JumpTypes::Parse(value);
            ok = type.has_value();
            if (ok) s.type = *type;
        } else if (key == "drop") {
            ok = Number32(value, s.dropCm);
        } else if (key == "seconds") {
            ok = Number32(value, s.testSeconds);
        } else if (key == "session") {
            ok = FromHex(value, terms.session);
        }
        // Any other key belongs to a later version: skipped.
        if (!ok) return false;
    }
    // These five fields are required; the others keep their defaults when absent.
    if (!hasStart || !hasSubject || !hasWeight || !hasTrial || !hasName) return false;
    r.Begin(std::move(s), terms);
    return true;
}

// Applies one record; false (nothing changed) for one that makes no sense.
bool Apply(std::string_view payload, Reading& r) {
    // Start at its fullest writes exactly 16 words: the S, nine fixed fields and six optional
    // ones. Another field needs a larger array and limit here, or such a line is refused whole.
    std::string_view w[16];
    const size_t n = Words(payload, w, 16);
    if (n == 0 || n > 16) return false;
    if (w[0] == "S") return StartV2(w, n, r);
    if (w[0] == "B") return StartV1(w, n, r);
    if (!r.begun) return false;
    uint32_t a = 0, b = 0;
    if (w[0] == "T" && n == 2) {
        if (!Number32(w[1], a)) return false;
        // The unnumbered form takes the next free place.
        r.Set(r.values.size(), a);
        return true;
    }
    if (w[0] == "T" && n == 3) {
        // The number of the instant: at most one past those read for each
        // line lost, so no number can ask for more memory than the file has
        // lines.
        if (!Number32(w[1], a) || !Number32(w[2], b)) return false;
        // With 4 instants read and 1 line damaged, the highest number accepted is 5.
        if (a > r.values.size() + r.damaged) return false;
        r.Set(a, b);
        return true;
    }
    if (w[0] == "R" && n == 2) {
        // A cut can shorten the series but not lengthen it.
        if (!Number32(w[1], a) || a > r.values.size()) return false;
        r.values.resize(a);
        r.known.resize(a);
        r.filed = false;
        return true;
    }
    if (w[0] == "K" && n == 1) {
        // Holds until a later T, R, P or start line changes the series again.
        r.filed = true;
        return true;
    }
    if (w[0] == "P" && n == 3) {
        if (!Number32(w[1], a) || a > 255 || !Number32(w[2], b)) return false;
        // Set aside until the end of Parse, because a later D line may say that the captures were
        // applied already.
        r.captures.push_back({static_cast<uint8_t>(a), b});
        r.filed = false;
        return true;
    }
    if (w[0] == "D" && n == 1) {
        r.captures.clear();
        return true;
    }
    if (w[0] == "X" && n == 2) {
        // Jump numbers, rising.
        return NumberList(w[1], r.series.breaks, [](uint32_t k, const std::vector<uint32_t>& before) {
            return k != 0 && (before.empty() || k > before.back());
        });
    }
    if (w[0] == "L" && n == 2) {
        // At most one more than the instants could pair, so no line can ask
        // for more memory than the file holds.
        const size_t most = r.values.size() + r.damaged + 1;
        return NumberList(w[1], r.series.drops,
                          [most](uint32_t, const std::vector<uint32_t>& before) { return before.size() < most; });
    }
    return false;
}

// Captures written down but never applied are applied as the station applies
// them: a take-off while none is pending, a landing after one, and a landing
// too soon after its take-off drops that take-off as unweighting.
void ApplyCaptures(const std::vector<Capture>& captures, const SeriesTerms& terms,
                   ResultSet& series) {
    const uint32_t threshold = terms.unweightCancelMs * 1000u;
    for (const Capture& c : captures) {
        auto& instants = series.instants;
        // Instants alternate take-off and landing, so an odd count means the last take-off has no
        // landing yet. Parse leaves out lost instants in whole pairs to keep this true.
        const bool inAir = instants.size() % 2 == 1;
        // The box landing is due while there are no more drops than finished jumps. A take-off
        // arriving in this state is ignored.
        const bool awaitingDrop = series.type == JumpType::kDj && !inAir && series.drops.size() <= series.GetJumpCount();
        if (awaitingDrop) {
            // A drop jump begins with the landing from the box.
            if (c.user == 1) series.drops.push_back(c.timeUs);
        } else if (c.user == 2 && !inAir) {
            // Zero jumps per set means no limit; otherwise take-offs beyond a full set are passed
            // over.
            if (terms.jumpsPerSet != 0 && series.GetJumpCount() >= terms.jumpsPerSet) continue;
            // A contact from the box no drop jump has gives up that landing.
            if (series.type == JumpType::kDj && series.drops.size() == series.GetJumpCount() + 1u &&
                !JumpTestTerms::DropContact(series.drops.back(), c.timeUs)) {
                // With the drop removed, the next landing is again taken as the one from the box.
                series.drops.pop_back();
                continue;
            }
            instants.push_back(c.timeUs);
        } else if (c.user == 1 && inAir) {
            // The unsigned difference stays right when the microsecond count wraps. With 100 ms
            // the threshold is 100000, so a landing 80000 after take-off cancels it, and so does
            // one at exactly 100000.
            if (threshold >= c.timeUs - instants.back()) {
                instants.pop_back();
            } else {
                instants.push_back(c.timeUs);
            }
        }
    }
}

}  // namespace

// The payload must hold no line end, since Parse splits on it. Texts go in as hex, which keeps
// spaces and line ends out.
std::string JournalFormat::Line(const std::string& payload) {
    char sum[16];
    std::snprintf(sum, sizeof sum, " #%08" PRIx32 "\n", Checksum(payload.data(), payload.size()));
    return payload + sum;
}

std::string JournalFormat::Start(const ResultSet& s, const SeriesTerms& terms) {
    uint32_t bits = 0;
    std::memcpy(&bits, &s.subjectWeightKg, sizeof bits);
    char head[256];
    // The numeric part stays near 150 characters at its longest, well within the buffer; the names
    // have no such bound and are appended outside it.
    std::snprintf(head, sizeof head,
                  "S v=%d start=%u.%u.%u.%u.%u.%u subject=%" PRIu32 " weight=%" PRIu32
                  " trial=%" PRIu32 " capacity=%" PRIu32 " jumps=%" PRIu32 " unweight=%" PRIu32
                  " name=",
                  kVersion, s.startTime[0], s.startTime[1], s.startTime[2], s.startTime[3],
                  s.startTime[4], s.startTime[5], s.subjectNumber, bits, s.trialNumber,
                  s.instantCapacity, terms.jumpsPerSet, terms.unweightCancelMs);
    std::string line = head + Hex(s.subjectName);
    // The whole name (UTF-8) when the file's bytes cannot hold it.
    if (!s.personName.empty()) line += " person=" + Hex(s.personName);
    // Optional fields are written only when set, and StartV2 leaves the default for a missing one,
    // so both sides must agree on the defaults.
    if (s.rebound) line += " mode=rebound";
    if (JumpTypes::Named(s)) line += " type=" + std::string(JumpTypes::Code(JumpTypes::Of(s)));
    if (s.dropCm != 0) line += " drop=" + std::to_string(s.dropCm);
    if (s.testSeconds != 0) line += " seconds=" + std::to_string(s.testSeconds);
    // The testing session it is measured in, so a recovered series keeps it.
    if (!terms.session.empty()) line += " session=" + Hex(terms.session);
    return line;
}

// The number lets the reader see a gap after a damaged line instead of moving later instants into
// the wrong pairs.
std::string JournalFormat::Instant(size_t index, uint32_t instant) {
    char text[48];
    std::snprintf(text, sizeof text, "T %zu %" PRIu32, index, instant);
    return text;
}

std::string JournalFormat::Breaks(const std::vector<uint32_t>& jumps) {
    // The "-" keeps the line at two words; Apply would refuse a lone X.
    return "X " + (jumps.empty() ? std::string("-") : NumberText::Joined(jumps, ','));
}

std::string JournalFormat::Drops(const std::vector<uint32_t>& instants) {
    return "L " + (instants.empty() ? std::string("-") : NumberText::Joined(instants, ','));
}

// Names how many instants remain, not how many are removed.
std::string JournalFormat::Cut(size_t instants) {
    return "R " + std::to_string(instants);
}

std::string JournalFormat::Capture(uint8_t user, uint32_t timeUs) {
    char text[32];
    std::snprintf(text, sizeof text, "P %u %" PRIu32, static_cast<unsigned>(user), timeUs);
    return text;
}

JournalContents JournalFormat::Parse(const std::string& bytes) {
    JournalContents c;
    Reading r;
    size_t pos = 0;
    size_t lineNumber = 0;
    // Both counts rise together: one is reported, the other lets later instant numbers skip the
    // lost place.
    auto damaged = [&] {
        if (c.damagedLines++ == 0) c.firstDamagedLine = lineNumber;
        ++r.damaged;
    };
    while (pos < bytes.size()) {
        const size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) break;  // torn: the write never finished
        ++lineNumber;
        const std::string_view line(bytes.data() + pos, end - pos);
        pos = end + 1;
        const size_t mark = line.rfind(" #");
        // The mark and eight hex digits make exactly 10 characters. Searching from the right finds
        // the checksum even if the payload held the same mark.
        if (mark == std::string_view::npos || line.size() - mark != 10) {
            damaged();
            continue;
        }
        const std::string_view payload = line.substr(0, mark);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%08" PRIx32,
                      Checksum(payload.data(), payload.size()));
        // Apply runs only once the sum matches, so altered text does not reach the series. A line
        // with a good sum that Apply refuses counts as damaged too.
        if (line.compare(mark + 2, 8, expected) != 0 || !Apply(payload, r)) {
            damaged();
            continue;
        }
        ++c.records;
    }
    // Without a start line there is no series to return, but the damage counts still reach the
    // caller.
    if (!r.begun) return c;
    c.series = std::move(r.series);
    c.terms = r.terms;
    c.filed = r.filed;
    auto& instants = c.series.instants;
    instants.reserve(r.values.size());
    // Only whole pairs are jumps; a pair with a lost half is left out.
    for (size_t i = 0; i + 1 < r.values.size(); i += 2) {
        if (r.known[i] && r.known[i + 1]) {
            instants.push_back(r.values[i]);
            instants.push_back(r.values[i + 1]);
        } else {
            // At most one half is known here: known 1,1,0,1 keeps the first pair and adds 1 to the
            // count.
            c.unpairedInstants += r.known[i] + r.known[i + 1];
        }
    }
    // A last take-off without a landing is kept, so that a pending capture can still complete it.
    if (r.values.size() % 2 == 1 && r.known.back()) instants.push_back(r.values.back());
    // Has to follow the pairing, because it decides between take-off and landing from the number
    // of instants already in the series.
    ApplyCaptures(r.captures, c.terms, c.series);
    return c;
}

}  // namespace brumo
