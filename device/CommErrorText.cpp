// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CommErrorText.h"

#include "platform/ErrorNumberText.h"

namespace brumo {
namespace {

const char* const kBasisTexts[] = {
    "エラーはありません。",
    "ボーレートの設定値が正しくありません。",
    "パリティチェック方法の設定値が正しくありません。",
    "転送バイト当りの受信ビットが正しくありません。",
    "ストップビット数の設定値が正しくありません。",
    "RTS フロー制御の設定値が正しくありません。",
    "DTR フロー制御の設定値が正しくありません。",
    "ポート番号の設定値が正しくありません。",
    "ハンドルの値が正しくありません。",
};

const char* const kQvTexts[] = {
    "ポート番号が１～９６の範囲外です。",                    // -51
    "指定ポートは既にオープンされています。",                // -52
    "タイムアウト時間(msec) の設定値が正しくありません。",   // -53
    "指定ポートはオープンされていません。",                  // -54
    "１文字指定読み込みで文字長が０でした。",                // -55
    "読み込み領域が足りなくなりました。",                    // -56
    "ダミー０",                                              // -57
    "イベントハンドルを生成できませんでした。",              // -58
    "タイムアウトが発生しました。",                          // -59
    "ダミー１",                                              // -60
    "ダミー２",                                              // -61
    "ダミー３",                                              // -62
    "ダミー４",                                              // -63
    "入力上でブレークを検出しました。[EV_BREAK]",            // -64
    "CTS（ 送信可）信号の状態が変わりました。[EV_CTS]",      // -65
    "DSR（ データセットレディ）信号の状態が変わりました。[EV_DSR]",  // -66
    ("回線状態エラーが発生したとき。回線状態エラーには、CE_FRAME、CE_OVERRUN、CE_RXPARITY "
     "があります。[EV_ERR]"),                                // -67
    "呼び出し信号を検出しました。[EV_RING]",                 // -68
    "RLSD(=CD)（ 受信線信号検出）信号の状態が変わりました。[EV_RLSD]",  // -69
    "1 文字受信し、入力バッファに入れました。[EV_RXCHAR]",   // -70
    "イベント文字を受信し、入力バッファに入れました。[EV_RXFLAG]",  // -71
    "出力バッファの最後の文字を送信しました。[EV_TXEMPTY]",  // -72
};

}  // namespace

bool GetCommErrorText(int32_t code, std::string& text) {
    if (code > 0) {
        text = ErrorNumberText::System(code);
        return true;
    }
    if (code >= -8) {
        text = ErrorNumberText::Own(code, kBasisTexts[-code]);
        return true;
    }
    if (code <= -51 && code >= -72) {
        text = ErrorNumberText::Own(code, kQvTexts[-51 - code]);
    }
    return false;
}

bool GetLibErrorText(int32_t code, std::string& text) {
    static const char* const kTexts[] = {"No error.", "Wrong reply format.",
                                         "Lack area 4 add data to send."};
    if (code < 200000 || code > 200002) return false;
    text = ErrorNumberText::Own(code, kTexts[code - 200000]);
    return true;
}

std::string DeviceErrorText(int32_t code) {
    std::string text;
    if (code > 200000) {
        if (!GetLibErrorText(code, text)) text = ErrorNumberText::Own(code, "");
        return text;
    }
    GetCommErrorText(code, text);
    return text;
}

}  // namespace brumo
