// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CBrumoTimerIniIo.h"

#include <cmath>

#include "platform/ErrorNumberText.h"
#include "platform/NumberText.h"
#include "platform/TextCatalog.h"
#include "settings/MeasurementSettings.h"

namespace brumo {
namespace {

// Sets the code and returns false in one step, so a setter can refuse with a single return before
// it has touched `entries`.
bool Refuse(int32_t code, int32_t& error) {
    error = code;
    return false;
}

// Joins key and number with no padding or separator, so edge mode 3 is stored under the edge mode
// key followed directly by "3". Setters and getters both build the key here and so agree on its
// form.
std::string Numbered(const std::string& key, uint32_t number) {
    return key + std::to_string(number);
}

// ReadFlag compares with exactly "true", so this spelling must stay as it is; other text reads
// back as false.
std::string Flag(bool value) {
    return value ? "true" : "false";
}

std::string Real(float value) {
    return NumberText::General(static_cast<double>(value));
}

}  // namespace

// ResetFile closes the file, which discards an uncommitted write, and restores the version and
// comment defaults. `separator` keeps its value.
void CBrumoTimerIniIo::Reset() {
    ResetFile();
    entries.clear();
}

// Entries are appended, not replaced, so an object that already holds settings needs a Reset
// first; otherwise the older entries stay in front and Find prefers them. On a failure, the
// entries read up to then remain.
bool CBrumoTimerIniIo::Read(int32_t& error) {
    if (!ReadVersion(error)) return false;
    std::string line;
    int32_t ended = 0;
    // The base class must be named here: this class's own Read(int32_t&) hides the two-argument
    // overload. Blank and comment lines are skipped inside that call and never become entries.
    while (CTextFileQv::Read(line, ended)) {
        // Only the first separator splits the line, so a value may contain more of them: "k:a:b"
        // gives key "k" and value "a:b". Searching bytes is sound for the default ':' (0x3A),
        // because the second byte of a code page 932 character is 0x40 or higher.
        size_t sep = line.find(separator);
        // A line without a separator is dropped, so a later Write does not bring it back.
        if (sep == std::string::npos) continue;
        entries.push_back({line.substr(0, sep), line.substr(sep + 1)});
    }
    // A read error is not the end of the file: the settings were not read whole.
    if (ended > 0) return Refuse(ended, error);
    return true;
}

// WriteVersion goes back to the start of the file before it writes, so it has to come first. The
// lines go to a temporary file through a buffer; the target is replaced only when the caller then
// calls Commit.
bool CBrumoTimerIniIo::Write(int32_t& error) {
    if (!WriteVersion(error)) return false;
    for (const Entry& e : entries) {
        if (!CTextFileQv::Write(e.key + separator + e.value, error)) return false;
    }
    return true;
}

// The pointer refers into `entries`: adding an entry through a setter or Read can move the
// vector's storage and leave it dangling. When a key is repeated, the earliest line wins.
const CBrumoTimerIniIo::Entry* CBrumoTimerIniIo::Find(std::string_view key) const {
    for (const Entry& e : entries) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

// Changes the same entry that Find returns, so a getter sees the new value even when the key is
// repeated; later duplicates and the order of the lines stay as they were. It has no failing case,
// which lets setters return its result directly.
bool CBrumoTimerIniIo::Put(const std::string& key, const std::string& value) {
    for (Entry& e : entries) {
        if (e.key == key) {
            e.value = value;
            return true;
        }
    }
    entries.push_back({key, value});
    return true;
}

uint32_t CBrumoTimerIniIo::ReadUnsigned(std::string_view value) {
    return NumberText::Strtoul32(value);
}

int32_t CBrumoTimerIniIo::ReadSigned(std::string_view value) {
    return NumberText::Atoi(value);
}

double CBrumoTimerIniIo::ReadReal(std::string_view value) {
    return NumberText::Strtod(value);
}

bool CBrumoTimerIniIo::SetPortNumber(uint32_t value, int32_t& error) {
    if (value < 1 || value > 255) return Refuse(-2011, error);
    return Put(kPortNumber, std::to_string(value));
}

// A rate must match the list exactly; nothing is rounded to a neighbour.
bool CBrumoTimerIniIo::SetBaudRate(uint32_t value, int32_t& error) {
    static const uint32_t kRates[] = {110,   300,   600,   1200,   2400,   4800,   9600,   14400,
                                      19200, 38400, 57600, 115200, 128000, 256000, 500000, 1000000};
    for (uint32_t r : kRates) {
        if (r == value) return Put(kBaudRate, std::to_string(value));
    }
    return Refuse(-2012, error);
}

bool CBrumoTimerIniIo::SetParity(uint32_t value, int32_t& error) {
    if (value > 4) return Refuse(-2013, error);
    return Put(kParity, std::to_string(value));
}

bool CBrumoTimerIniIo::SetStopBits(uint32_t value, int32_t& error) {
    if (value > 2) return Refuse(-2014, error);
    return Put(kStopBits, std::to_string(value));
}

bool CBrumoTimerIniIo::SetDataBits(uint32_t value, int32_t& error) {
    if (value < 5 || value > 8) return Refuse(-2015, error);
    return Put(kDataBits, std::to_string(value));
}

// There is no choice to pass in: the entry is set to "0" whatever it held before, and the error
// argument is left untouched.
bool CBrumoTimerIniIo::SetFlowControl(int32_t&) {
    return Put(kFlowControl, "0");
}

bool CBrumoTimerIniIo::SetSubjectNumber(uint32_t value, int32_t& error) {
    if (value < 1) return Refuse(-2017, error);
    return Put(kSubjectNumber, std::to_string(value));
}

bool CBrumoTimerIniIo::SetSubjectName(const std::string& value, int32_t&) {
    return Put(kSubjectName, value);
}

// The test is written as !(value > 0) rather than value <= 0 so that NaN, which fails every
// ordered comparison, is refused along with zero and negative weights.
bool CBrumoTimerIniIo::SetSubjectWeight(float value, int32_t& error) {
    // "inf" is no weight, and no station reads it back.
    if (!(value > 0.0f) || !std::isfinite(value)) return Refuse(-2019, error);
    return Put(kSubjectWeight, Real(value));
}

bool CBrumoTimerIniIo::SetTrialNumber(uint32_t value, int32_t& error) {
    if (value < 1) return Refuse(-2020, error);
    return Put(kTrialNumber, std::to_string(value));
}

bool CBrumoTimerIniIo::SetEdgeCount(uint32_t value, int32_t& error) {
    if (value < 2 || value > 12) return Refuse(-2045, error);
    return Put(kEdgeCount, std::to_string(value));
}

// The upper bound is the edge count stored at this moment, so SetEdgeCount has to run first. With
// a count of 3, numbers 1 to 3 pass and 4 is refused. Without a count entry the bound is 255.
bool CBrumoTimerIniIo::SetEdgeMode(uint32_t number, uint32_t mode, int32_t& error) {
    if (number < 1 || number > GetEdgeCount() || mode < 1 || mode > 3) {
        return Refuse(-2046, error);
    }
    return Put(Numbered(kEdgeMode, number), std::to_string(mode));
}

bool CBrumoTimerIniIo::SetJumpsPerSet(uint32_t value, int32_t&) {
    return Put(kJumpsPerSet, std::to_string(value));
}

bool CBrumoTimerIniIo::SetAutoReset(bool value, int32_t&) {
    return Put(kAutoReset, Flag(value));
}

bool CBrumoTimerIniIo::SetUnweightCancelTime(uint32_t value, int32_t& error) {
    if (value < 1 || value > kUnweightCancelMsMax) return Refuse(-2024, error);
    return Put(kUnweightCancel, std::to_string(value));
}

// Lowering the count does not remove the numbered entries above it; they stay in the file, but the
// numbered getters no longer reach them.
bool CBrumoTimerIniIo::SetGraphCount(uint32_t value, int32_t& error) {
    if (value < 1 || value > 255) return Refuse(-2034, error);
    return Put(kGraphCount, std::to_string(value));
}

// As with the edge modes, the graph setters check against the stored graph count, so SetGraphCount
// comes before them.
bool CBrumoTimerIniIo::SetGraphFlag(uint32_t number, bool value, int32_t& error) {
    if (number < 1 || number > GetGraphCount()) return Refuse(-2040, error);
    return Put(Numbered(kGraphFlag, number), Flag(value));
}

bool CBrumoTimerIniIo::SetGraphRangeType(uint32_t number, uint32_t type, int32_t& error) {
    if (number < 1 || number > GetGraphCount() || type < 1 || type > 3) {
        return Refuse(-2035, error);
    }
    return Put(Numbered(kGraphRangeType, number), std::to_string(type));
}

// Upper and lower bounds are stored independently and not compared with each other, so they can be
// set in either order.
bool CBrumoTimerIniIo::SetGraphRangeUpper(uint32_t number, float value, int32_t& error) {
    if (number < 1 || number > GetGraphCount()) return Refuse(-2036, error);
    return Put(Numbered(kGraphRangeUpper, number), Real(value));
}

bool CBrumoTimerIniIo::SetGraphRangeLower(uint32_t number, float value, int32_t& error) {
    if (number < 1 || number > GetGraphCount()) return Refuse(-2037, error);
    return Put(Numbered(kGraphRangeLower, number), Real(value));
}

bool CBrumoTimerIniIo::SetCurrentValueFlag(bool value, int32_t&) {
    return Put(kCurrentValueFlag, Flag(value));
}

// Four points is the smallest size accepted; there is no upper limit here.
bool CBrumoTimerIniIo::SetCurrentValueFontPoint(int32_t value, int32_t& error) {
    if (value < 4) return Refuse(-2042, error);
    return Put(kCurrentValueFont, std::to_string(value));
}

bool CBrumoTimerIniIo::SetAllHeightsFlag(bool value, int32_t&) {
    return Put(kAllHeightsFlag, Flag(value));
}

bool CBrumoTimerIniIo::SetAllHeightsFontPoint(int32_t value, int32_t& error) {
    if (value < 4) return Refuse(-2048, error);
    return Put(kAllHeightsFont, std::to_string(value));
}

bool CBrumoTimerIniIo::SetStatisticsFlag(bool value, int32_t&) {
    return Put(kStatisticsFlag, Flag(value));
}

bool CBrumoTimerIniIo::SetStatisticsFontPoint(int32_t value, int32_t& error) {
    if (value < 4) return Refuse(-2044, error);
    return Put(kStatisticsFont, std::to_string(value));
}

bool CBrumoTimerIniIo::SetFontName(const std::string& value, int32_t& error) {
    if (value.empty()) return Refuse(-2039, error);
    return Put(kFontName, value);
}

// The value is narrowed to a byte, which holds the 2 to 12 that SetEdgeCount lets through. Since
// 255 stands for an absent key, the range checks built on this count then admit numbers 1 to 255.
uint8_t CBrumoTimerIniIo::GetEdgeCount() const {
    const Entry* e = Find(kEdgeCount);
    return e == nullptr ? 255 : static_cast<uint8_t>(ReadUnsigned(e->value));
}

uint8_t CBrumoTimerIniIo::GetGraphCount() const {
    const Entry* e = Find(kGraphCount);
    return e == nullptr ? 255 : static_cast<uint8_t>(ReadUnsigned(e->value));
}

const CBrumoTimerIniIo::Entry* CBrumoTimerIniIo::FindNumbered(const std::string& key,
                                                              uint32_t number,
                                                              uint8_t count) const {
    // Numbering starts at 1, so 0 is rejected before a key is built. An entry beyond the count is
    // treated as absent even when the file contains it.
    if (number == 0 || number > count) return nullptr;
    return Find(Numbered(key, number));
}

// `out` is written only on success, so a caller can preset a fallback and ignore a false result.
// The value is converted without the setters' range checks: a mode of 9 in the file is returned as
// 9.
template <typename T, typename ReadValue>
bool CBrumoTimerIniIo::GetNumbered(const std::string& key, uint32_t number, uint8_t count, T& out,
                                   ReadValue read) const {
    const Entry* e = FindNumbered(key, number, count);
    if (e == nullptr) return false;
    out = static_cast<T>(read(e->value));
    return true;
}

bool CBrumoTimerIniIo::GetEdgeMode(uint32_t number, uint8_t& out) const {
    return GetNumbered(kEdgeMode, number, GetEdgeCount(), out, &ReadUnsigned);
}

bool CBrumoTimerIniIo::GetGraphFlag(uint32_t number, bool& out) const {
    return GetNumbered(kGraphFlag, number, GetGraphCount(), out, &ReadFlag);
}

bool CBrumoTimerIniIo::GetGraphRangeType(uint32_t number, uint8_t& out) const {
    return GetNumbered(kGraphRangeType, number, GetGraphCount(), out, &ReadUnsigned);
}

bool CBrumoTimerIniIo::GetGraphRangeUpper(uint32_t number, float& out) const {
    return GetNumbered(kGraphRangeUpper, number, GetGraphCount(), out, &ReadReal);
}

bool CBrumoTimerIniIo::GetGraphRangeLower(uint32_t number, float& out) const {
    return GetNumbered(kGraphRangeLower, number, GetGraphCount(), out, &ReadReal);
}

// Works through the setters, so the defaults pass the same checks as user input. Starting from
// empty entries it yields 49: 11, then 3 edge modes, 4 more, 24 for the six graphs and 7 for
// display. Existing entries are overwritten in place and others are kept; a refusal stops midway
// with the earlier values already stored.
bool CBrumoTimerIniIo::SetDefault(int32_t& error) {
    if (!SetPortNumber(kNewPort, error) || !SetBaudRate(9600, error) || !SetParity(0, error) ||
        !SetStopBits(0, error) || !SetDataBits(8, error) || !SetFlowControl(error) ||
        !SetSubjectNumber(1, error) || !SetSubjectName("", error) ||
        !SetSubjectWeight(kNewWeightKg, error) || !SetTrialNumber(1, error) || !SetEdgeCount(3, error)) {
        return false;
    }
    // Runs after SetEdgeCount above, because both this bound and the check in SetEdgeMode read the
    // stored count.
    for (uint32_t n = 1; n <= GetEdgeCount(); ++n) {
        if (!SetEdgeMode(n, 1, error)) return false;
    }
    if (!SetJumpsPerSet(kNewJumpsPerSet, error) || !SetAutoReset(true, error) ||
        !SetUnweightCancelTime(kNewUnweightCancelMs, error) || !SetGraphCount(6, error)) {
        return false;
    }
    // The same dependency holds for the graph count set just before. The 32-bit counter can pass a
    // bound of 255, which a uint8_t could not.
    for (uint32_t n = 1; n <= GetGraphCount(); ++n) {
        if (!SetGraphFlag(n, true, error) || !SetGraphRangeType(n, 1, error) ||
            !SetGraphRangeUpper(n, 10.0f, error) || !SetGraphRangeLower(n, -10.0f, error)) {
            return false;
        }
    }
    return SetCurrentValueFlag(true, error) && SetCurrentValueFontPoint(25, error) &&
           SetAllHeightsFlag(true, error) && SetAllHeightsFontPoint(25, error) &&
           SetStatisticsFlag(true, error) && SetStatisticsFontPoint(10, error) &&
           SetFontName(MeasurementSettings::DefaultFontName(), error);
}

bool CBrumoTimerIniIo::ErrorText(int32_t code, std::string& text) {
    // Indexed by position, so the "dummy" entries must stay to keep later messages in line with
    // their codes. A new code needs its text at the matching place and the range test below
    // widened.
    static const char* const kMessages[] = {
        BRUMO_TR_NOOP("Errors", "ポート番号の書式が不正です。"),              // -2011
        BRUMO_TR_NOOP("Errors", "ボーレートの書式が不正です。"),              // -2012
        BRUMO_TR_NOOP("Errors", "パリティの書式が不正です。"),                // -2013
        BRUMO_TR_NOOP("Errors", "ストップビットの書式が不正です。"),          // -2014
        BRUMO_TR_NOOP("Errors", "データビットの書式が不正です。"),            // -2015
        BRUMO_TR_NOOP("Errors", "フロー制御の書式が不正です。"),              // -2016
        BRUMO_TR_NOOP("Errors", "被験者番号の書式が不正です。"),              // -2017
        BRUMO_TR_NOOP("Errors", "被験者名の書式が不正です。"),                // -2018
        BRUMO_TR_NOOP("Errors", "被験者体重(kg)の書式が不正です。"),          // -2019
        BRUMO_TR_NOOP("Errors", "被験者試技番号の書式が不正です。"),          // -2020
        "dummy",                                                              // -2021
        BRUMO_TR_NOOP("Errors", "測定回数の書式が不正です。"),                // -2022
        BRUMO_TR_NOOP("Errors", "自動リセットフラグの書式が不正です。"),      // -2023
        BRUMO_TR_NOOP("Errors", "抜重キャンセル時間(ms)の書式が不正です。"),  // -2024
        "dummy",
        "dummy",
        "dummy",
        "dummy",
        "dummy",  // -2025..-2029
        "dummy",
        "dummy",
        "dummy",
        "dummy",                                                                    // -2030..-2033
        BRUMO_TR_NOOP("Errors", "グラフ数の書式が不正です。"),                      // -2034
        BRUMO_TR_NOOP("Errors", "グラフレンジタイプの書式が不正です。"),            // -2035
        BRUMO_TR_NOOP("Errors", "グラフレンジ上の書式が不正です。"),                // -2036
        BRUMO_TR_NOOP("Errors", "グラフレンジ下の書式が不正です。"),                // -2037
        "dummy",                                                                    // -2038
        BRUMO_TR_NOOP("Errors", "フォント名称の書式が不正です。"),                  // -2039
        BRUMO_TR_NOOP("Errors", "グラフフラグの書式が不正です。"),                  // -2040
        BRUMO_TR_NOOP("Errors", "現在値表示フラグの書式が不正です。"),              // -2041
        BRUMO_TR_NOOP("Errors", "現在値表示フォントポイントの書式が不正です。"),    // -2042
        BRUMO_TR_NOOP("Errors", "統計情報表示フラグの書式が不正です。"),            // -2043
        BRUMO_TR_NOOP("Errors", "統計情報表示フォントポイントの書式が不正です。"),  // -2044
        BRUMO_TR_NOOP("Errors", "計測回数の書式が不正です。"),                      // -2045
        BRUMO_TR_NOOP("Errors", "計測パルスのエッジモードの書式が不正です。"),      // -2046
        BRUMO_TR_NOOP("Errors", "全跳躍高表示フラグの書式が不正です。"),            // -2047
        BRUMO_TR_NOOP("Errors", "全跳躍高表示フォントポイントの書式が不正です。"),  // -2048
    };
    // -2011 maps to index 0 and -2048 to 37, the last of the 38 entries. For -2034 the index is
    // 23, the graph count message.
    if (code <= -2011 && code >= -2048) {
        text = ErrorNumberText::Own(code, kMessages[-2011 - code]);
        return true;
    }
    // Takes the positive errno values and the base codes -1001 to -1012; for other codes it
    // returns false and leaves `text` unchanged.
    return BaseErrorText(code, text);
}

}  // namespace brumo
