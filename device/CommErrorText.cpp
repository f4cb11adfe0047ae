// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CommErrorText.h"

#include "platform/ErrorNumberText.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Indexed by the negated code, so the order is fixed: entry 0 is code 0 and entry 8 is code -8. A
// text added at the end also needs the -8 bound in GetCommErrorText moved.
const char* const kBasisTexts[] = {
    BRUMO_TR_NOOP("Errors", "エラーはありません。"),
    BRUMO_TR_NOOP("Errors", "ボーレートの設定値が正しくありません。"),
    BRUMO_TR_NOOP("Errors", "パリティチェック方法の設定値が正しくありません。"),
    BRUMO_TR_NOOP("Errors", "転送バイト当りの受信ビットが正しくありません。"),
    BRUMO_TR_NOOP("Errors", "ストップビット数の設定値が正しくありません。"),
    BRUMO_TR_NOOP("Errors", "RTS フロー制御の設定値が正しくありません。"),
    BRUMO_TR_NOOP("Errors", "DTR フロー制御の設定値が正しくありません。"),
    BRUMO_TR_NOOP("Errors", "ポート番号の設定値が正しくありません。"),
    BRUMO_TR_NOOP("Errors", "ハンドルの値が正しくありません。"),
};

// Entry i belongs to code -51 - i, so -59, the timeout, sits at index 8. The ダミー entries hold the
// places of -57 and -60 to -63; removing one would shift the later texts onto the wrong codes.
const char* const kQvTexts[] = {
    BRUMO_TR_NOOP("Errors", "ポート番号が１～９６の範囲外です。"),                            // -51
    BRUMO_TR_NOOP("Errors", "指定ポートは既にオープンされています。"),                        // -52
    BRUMO_TR_NOOP("Errors", "タイムアウト時間(msec) の設定値が正しくありません。"),           // -53
    BRUMO_TR_NOOP("Errors", "指定ポートはオープンされていません。"),                          // -54
    BRUMO_TR_NOOP("Errors", "１文字指定読み込みで文字長が０でした。"),                        // -55
    BRUMO_TR_NOOP("Errors", "読み込み領域が足りなくなりました。"),                            // -56
    BRUMO_TR_NOOP("Errors", "ダミー０"),                                                      // -57
    BRUMO_TR_NOOP("Errors", "イベントハンドルを生成できませんでした。"),                      // -58
    BRUMO_TR_NOOP("Errors", "タイムアウトが発生しました。"),                                  // -59
    BRUMO_TR_NOOP("Errors", "ダミー１"),                                                      // -60
    BRUMO_TR_NOOP("Errors", "ダミー２"),                                                      // -61
    BRUMO_TR_NOOP("Errors", "ダミー３"),                                                      // -62
    BRUMO_TR_NOOP("Errors", "ダミー４"),                                                      // -63
    BRUMO_TR_NOOP("Errors", "入力上でブレークを検出しました。[EV_BREAK]"),                    // -64
    BRUMO_TR_NOOP("Errors", "CTS（ 送信可）信号の状態が変わりました。[EV_CTS]"),              // -65
    BRUMO_TR_NOOP("Errors", "DSR（ データセットレディ）信号の状態が変わりました。[EV_DSR]"),  // -66
    BRUMO_TR_NOOP("Errors",
                  "回線状態エラーが発生したとき。回線状態エラーには、CE_FRAME、CE_OVERRUN、"
                  "CE_RXPARITY があります。[EV_ERR]"),                 // -67
    BRUMO_TR_NOOP("Errors", "呼び出し信号を検出しました。[EV_RING]"),  // -68
    BRUMO_TR_NOOP("Errors",
                  "RLSD(=CD)（ 受信線信号検出）信号の状態が変わりました。[EV_RLSD]"),        // -69
    BRUMO_TR_NOOP("Errors", "1 文字受信し、入力バッファに入れました。[EV_RXCHAR]"),          // -70
    BRUMO_TR_NOOP("Errors", "イベント文字を受信し、入力バッファに入れました。[EV_RXFLAG]"),  // -71
    BRUMO_TR_NOOP("Errors", "出力バッファの最後の文字を送信しました。[EV_TXEMPTY]"),         // -72
};

}  // namespace

bool GetCommErrorText(int32_t code, std::string& text) {
    if (code > 0) {
        text = ErrorNumberText::System(code);
        return true;
    }
    // Positive codes have already returned, so -code lies in 0..8 here and stays inside the table;
    // -3 picks entry 3, the text on received bits.
    if (code >= -8) {
        text = ErrorNumberText::Own(code, kBasisTexts[-code]);
        return true;
    }
    // The bounds are the table's two ends: -51 gives index 0 and -72 gives index 21. This branch
    // fills `text` and still ends in the false below, so a false result does not mean that `text`
    // is unchanged.
    if (code <= -51 && code >= -72) {
        text = ErrorNumberText::Own(code, kQvTexts[-51 - code]);
    }
    return false;
}

bool GetLibErrorText(int32_t code, std::string& text) {
    static const char* const kTexts[] = {"No error.", "Wrong reply format.",
                                         "Lack area 4 add data to send."};
    // The range test must come before the subtraction is used as an index; 200001 then picks entry
    // 1.
    if (code < 200000 || code > 200002) return false;
    text = ErrorNumberText::Own(code, kTexts[code - 200000]);
    return true;
}

std::string DeviceErrorText(int32_t code) {
    std::string text;
    if (code > 200000) {
        // Codes from 200003 up have no entry, so the number is formatted here and the caller still
        // sees which code it was.
        if (!GetLibErrorText(code, text)) text = ErrorNumberText::Own(code, "");
        return text;
    }
    // The result is not checked because -51 to -72 deliver their text along with false. A code
    // outside both tables, such as -20, comes back as an empty string.
    GetCommErrorText(code, text);
    return text;
}

}  // namespace brumo
