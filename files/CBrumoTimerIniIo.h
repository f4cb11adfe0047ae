// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: a version line, then "key:value" lines with Japanese
// keys. Unknown keys, repeated keys and values a setter would refuse pass
// through a read and a write unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/CTextFileQv.h"
#include "platform/Cp932.h"

namespace brumo {

class CBrumoTimerIniIo : public CTextFileQv {
public:
    struct Entry {
        std::string key;
        std::string value;
    };

    // Key texts, as the file holds them (code page 932). Entries hold the
    // file's bytes too; the record's texts pass through them unchanged.
    static inline const std::string kPortNumber = Cp932::Bytes("ポート番号");
    static inline const std::string kBaudRate = Cp932::Bytes("ボーレート");
    static inline const std::string kParity = Cp932::Bytes("パリティ");
    static inline const std::string kStopBits = Cp932::Bytes("ストップビット");
    static inline const std::string kDataBits = Cp932::Bytes("データビット");
    static inline const std::string kFlowControl = Cp932::Bytes("フロー制御");
    static inline const std::string kSubjectNumber = Cp932::Bytes("被験者番号");
    static inline const std::string kSubjectName = Cp932::Bytes("被験者名");
    static inline const std::string kSubjectWeight = Cp932::Bytes("被験者体重(kg)");
    static inline const std::string kTrialNumber = Cp932::Bytes("被験者試技番号");
    static inline const std::string kEdgeCount = Cp932::Bytes("計測回数");
    static inline const std::string kEdgeMode = Cp932::Bytes("計測パルスのエッジモード");
    static inline const std::string kJumpsPerSet = Cp932::Bytes("測定回数");
    static inline const std::string kAutoReset = Cp932::Bytes("自動リセットフラグ");
    static inline const std::string kUnweightCancel = Cp932::Bytes("抜重キャンセル時間(ms)");
    static inline const std::string kGraphCount = Cp932::Bytes("グラフ数");
    static inline const std::string kGraphFlag = Cp932::Bytes("グラフフラグ");
    static inline const std::string kGraphRangeType = Cp932::Bytes("グラフレンジタイプ");
    static inline const std::string kGraphRangeUpper = Cp932::Bytes("グラフレンジ上");
    static inline const std::string kGraphRangeLower = Cp932::Bytes("グラフレンジ下");
    static inline const std::string kCurrentValueFlag = Cp932::Bytes("現在値表示フラグ");
    static inline const std::string kCurrentValueFont = Cp932::Bytes("現在値表示フォントポイント");
    static inline const std::string kAllHeightsFlag = Cp932::Bytes("全跳躍高表示フラグ");
    static inline const std::string kAllHeightsFont = Cp932::Bytes("全跳躍高表示フォントポイント");
    static inline const std::string kStatisticsFlag = Cp932::Bytes("統計情報表示フラグ");
    static inline const std::string kStatisticsFont = Cp932::Bytes("統計情報表示フォントポイント");
    static inline const std::string kFontName = Cp932::Bytes("フォント名称");

    void Reset();
    // Appends the data lines of the open file to `entries`.
    bool Read(int32_t& error);
    // Writes the version line and every entry in order.
    bool Write(int32_t& error);
    // The first entry with exactly this key, or nullptr.
    const Entry* Find(std::string_view key) const;

    // The value kinds, read as the file defines them.
    // Values of a new file (SetDefault); a read value the setters would
    // refuse takes these instead.
    static constexpr uint32_t kNewPort = 1;
    static constexpr float kNewWeightKg = 50.0f;
    static constexpr uint32_t kNewUnweightCancelMs = 200;
    // The most the conditions dialog takes, so a first start's OK passes.
    static constexpr uint32_t kNewJumpsPerSet = 10;

    static uint32_t ReadUnsigned(std::string_view value);
    static int32_t ReadSigned(std::string_view value);
    static double ReadReal(std::string_view value);
    static bool ReadFlag(std::string_view value) { return value == "true"; }

    bool SetPortNumber(uint32_t value, int32_t& error);
    bool SetBaudRate(uint32_t value, int32_t& error);
    bool SetParity(uint32_t value, int32_t& error);
    bool SetStopBits(uint32_t value, int32_t& error);
    bool SetDataBits(uint32_t value, int32_t& error);
    bool SetFlowControl(int32_t& error);
    bool SetSubjectNumber(uint32_t value, int32_t& error);
    // `value` is code page 932 bytes.
    bool SetSubjectName(const std::string& value, int32_t& error);
    bool SetSubjectWeight(float value, int32_t& error);
    bool SetTrialNumber(uint32_t value, int32_t& error);
    bool SetEdgeCount(uint32_t value, int32_t& error);
    bool SetEdgeMode(uint32_t number, uint32_t mode, int32_t& error);
    bool SetJumpsPerSet(uint32_t value, int32_t& error);
    bool SetAutoReset(bool value, int32_t& error);
    bool SetUnweightCancelTime(uint32_t value, int32_t& error);
    bool SetGraphCount(uint32_t value, int32_t& error);
    bool SetGraphFlag(uint32_t number, bool value, int32_t& error);
    bool SetGraphRangeType(uint32_t number, uint32_t type, int32_t& error);
    bool SetGraphRangeUpper(uint32_t number, float value, int32_t& error);
    bool SetGraphRangeLower(uint32_t number, float value, int32_t& error);
    bool SetCurrentValueFlag(bool value, int32_t& error);
    bool SetCurrentValueFontPoint(int32_t value, int32_t& error);
    bool SetAllHeightsFlag(bool value, int32_t& error);
    bool SetAllHeightsFontPoint(int32_t value, int32_t& error);
    bool SetStatisticsFlag(bool value, int32_t& error);
    bool SetStatisticsFontPoint(int32_t value, int32_t& error);
    bool SetFontName(const std::string& value, int32_t& error);

    // 255 when the key is absent.
    uint8_t GetEdgeCount() const;
    uint8_t GetGraphCount() const;
    bool GetEdgeMode(uint32_t number, uint8_t& out) const;
    bool GetGraphFlag(uint32_t number, bool& out) const;
    bool GetGraphRangeType(uint32_t number, uint8_t& out) const;
    bool GetGraphRangeUpper(uint32_t number, float& out) const;
    bool GetGraphRangeLower(uint32_t number, float& out) const;

    bool SetDefault(int32_t& error);
    static bool ErrorText(int32_t code, std::string& text);

    std::vector<Entry> entries;
    char separator = ':';

private:
    // Replaces the first entry's value or appends (key, value).
    bool Put(const std::string& key, const std::string& value);
    // The numbered key's entry when number is 1..count; nullptr otherwise.
    const Entry* FindNumbered(const std::string& key, uint32_t number, uint8_t count) const;
    // Reads the numbered key's value into `out` (narrowed to T) with `read`.
    template <typename T, typename ReadValue>
    bool GetNumbered(const std::string& key, uint32_t number, uint8_t count, T& out,
                     ReadValue read) const;
};

}  // namespace brumo
