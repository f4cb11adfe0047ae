// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultErrorText.h"

#include "platform/ErrorNumberText.h"

namespace brumo {

const char* ResultErrorMessage(int32_t code) {
    static const char* const kMessages[] = {
        "領域が不足しています。",                  // -2101
        "計測開始時刻が不正です。",                // -2102
        "被験者番号が不正です。",                  // -2103
        "設定文字列が文字長０です。",              // -2104
        "被験者体重(kg)が不正です。",              // -2105
        "被験者試技番号が不正です。",              // -2106
        "計測時間(μs)配列の予約に失敗しました。",  // -2107
        "計測時間(μs)の取得に失敗しました。",      // -2108
        "係数計算に失敗しました。",                // -2109
        "統計情報計算に失敗しました。",            // -2110
        "データ番号が不正です。",                  // -2111
        "計測開始時刻行の書式が不正です。",        // -2112
        "被験者番号行の書式が不正です。",          // -2113
        "被験者名行の書式が不正です。",            // -2114
        "被験者体重(kg)行の書式が不正です。",      // -2115
        "被験者試技番号行の書式が不正です。",      // -2116
        "データ数行の書式が不正です。",            // -2117
        "計測データ行の書式が不正です。",          // -2118
    };
    if (code > -2101 || code < -2118) {
        return nullptr;
    }
    return kMessages[-2101 - code];
}

}  // namespace brumo

namespace brumo {

std::string ResultErrorText(int32_t code) {
    const char* message = ResultErrorMessage(code);
    return ErrorNumberText::Own(code, message != nullptr ? message : "");
}

}  // namespace brumo
