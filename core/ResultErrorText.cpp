// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultErrorText.h"

#include "platform/ErrorNumberText.h"
#include "platform/TextCatalog.h"

namespace brumo {

// Looks up the message for a result error code and builds the numbered text shown for it. The
// table is indexed by distance from -2101, so its order must match the ResultError values, and an
// entry inserted in the middle would shift the messages of the codes after it. ResultErrorText
// relies on the nullptr given for codes outside the table.
const char* ResultErrorMessage(int32_t code) {
    static const char* const kMessages[] = {
        BRUMO_TR_NOOP("Errors", "領域が不足しています。"),                  // -2101
        BRUMO_TR_NOOP("Errors", "計測開始時刻が不正です。"),                // -2102
        BRUMO_TR_NOOP("Errors", "被験者番号が不正です。"),                  // -2103
        BRUMO_TR_NOOP("Errors", "設定文字列が文字長０です。"),              // -2104
        BRUMO_TR_NOOP("Errors", "被験者体重(kg)が不正です。"),              // -2105
        BRUMO_TR_NOOP("Errors", "被験者試技番号が不正です。"),              // -2106
        BRUMO_TR_NOOP("Errors", "計測時間(μs)配列の予約に失敗しました。"),  // -2107
        BRUMO_TR_NOOP("Errors", "計測時間(μs)の取得に失敗しました。"),      // -2108
        BRUMO_TR_NOOP("Errors", "係数計算に失敗しました。"),                // -2109
        BRUMO_TR_NOOP("Errors", "統計情報計算に失敗しました。"),            // -2110
        BRUMO_TR_NOOP("Errors", "データ番号が不正です。"),                  // -2111
        BRUMO_TR_NOOP("Errors", "計測開始時刻行の書式が不正です。"),        // -2112
        BRUMO_TR_NOOP("Errors", "被験者番号行の書式が不正です。"),          // -2113
        BRUMO_TR_NOOP("Errors", "被験者名行の書式が不正です。"),            // -2114
        BRUMO_TR_NOOP("Errors", "被験者体重(kg)行の書式が不正です。"),      // -2115
        BRUMO_TR_NOOP("Errors", "被験者試技番号行の書式が不正です。"),      // -2116
        BRUMO_TR_NOOP("Errors", "データ数行の書式が不正です。"),            // -2117
        BRUMO_TR_NOOP("Errors", "計測データ行の書式が不正です。"),          // -2118
    };
    // Guards the index below; extending the table means moving the lower bound too.
    if (code > -2101 || code < -2118) {
        return nullptr;
    }
    // Codes run downwards: -2105 gives index 4, the body weight message.
    return kMessages[-2101 - code];
}

}  // namespace brumo

namespace brumo {

std::string ResultErrorText(int32_t code) {
    const char* message = ResultErrorMessage(code);
    // An unknown code still gets its number, with empty text in place of nullptr.
    return ErrorNumberText::Own(code, message != nullptr ? message : "");
}

}  // namespace brumo
