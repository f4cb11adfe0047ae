// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CommErrorText.h"

#include <gtest/gtest.h>

#include "device/CPulsewrightLib.h"
#include "device/CommEvents.h"

namespace brumo {
namespace {

// The result and the text are independent: -59 returns false yet writes its text, while -9, -50
// and -73 return false and leave the string alone. False therefore does not mean that no text was
// written.
TEST(GetCommErrorText, TextsAndResults) {
    struct Case {
        int code;
        bool result;
        const char* text;  // nullptr: left as it was
    };
    const Case cases[] = {
        {0, true, "Error No. [0] : エラーはありません。"},
        {-1, true, "Error No. [-1] : ボーレートの設定値が正しくありません。"},
        {-8, true, "Error No. [-8] : ハンドルの値が正しくありません。"},
        {5, true, "Error No. [5] : GetLastError"},
        {-9, false, nullptr},
        {-50, false, nullptr},
        {-51, false, "Error No. [-51] : ポート番号が１～９６の範囲外です。"},
        {-59, false, "Error No. [-59] : タイムアウトが発生しました。"},
        {-60, false, "Error No. [-60] : ダミー１"},
        {-64, false, "Error No. [-64] : 入力上でブレークを検出しました。[EV_BREAK]"},
        {-72, false, "Error No. [-72] : 出力バッファの最後の文字を送信しました。[EV_TXEMPTY]"},
        {-73, false, nullptr},
    };
    for (const Case& c : cases) {
        std::string text = "untouched";
        EXPECT_EQ(GetCommErrorText(c.code, text), c.result) << c.code;
        EXPECT_EQ(text, c.text ? c.text : "untouched") << c.code;
    }
}

TEST(GetCommErrorText, ProtocolTexts) {
    EXPECT_EQ(DeviceErrorText(200001), "Error No. [200001] : Wrong reply format.");
    EXPECT_EQ(DeviceErrorText(200002), "Error No. [200002] : Lack area 4 add data to send.");
    EXPECT_EQ(DeviceErrorText(-54), "Error No. [-54] : 指定ポートはオープンされていません。");
    std::string text = "kept";
    EXPECT_FALSE(GetLibErrorText(200003, text));
    EXPECT_EQ(text, "kept");
}

// Several bits give one code by rank: kEvBreak alone is -64, but beside kEvTxEmpty it yields to
// -72. An empty mask and 0x8000 both give 0.
TEST(GetEvErrorNo, HighestRankWins) {
    const std::pair<uint32_t, int> cases[] = {
        {0, 0},
        {kEvBreak, -64},
        {kEvBreak | kEvTxEmpty, -72},
        {kEvCts | kEvDsr, -66},
        {kEvRing | kEvErr | kEvBreak, -68},
        {kEvRxChar | kEvRlsd, -70},
        {kEvRxFlag | kEvRxChar, -71},
        {0x8000, 0},
    };
    for (auto [mask, code] : cases) EXPECT_EQ(CCommQv::GetEvErrorNo(mask), code) << mask;
}

// Baud rate, parity, data bits and stop bits are checked in that order and the first failure
// decides: {9601, 5, 9, 3} fails on all four and gives -1, the same row with 9600 gives -2.
TEST(SetDcb, ChecksInOrderAndStoresOnlyOnSuccess) {
    struct Case {
        uint32_t baud;
        uint8_t parity, dataBits, stopBits;
        int result;
    };
    const Case cases[] = {
        {56000, 0, 8, 0, 0},  {256000, 4, 4, 2, 0}, {9601, 0, 8, 0, -1}, {9600, 5, 8, 0, -2},
        {9600, 0, 9, 0, -3},  {9600, 0, 3, 0, -3},  {9600, 0, 8, 3, -4}, {9601, 5, 9, 3, -1},
        {9600, 5, 9, 3, -2},
    };
    for (const Case& c : cases) {
        // A new port for each row, so a refused setting is compared with the defaults, 9600 and 8,
        // and not with what an earlier row stored.
        CPulsewrightLib port;
        int result = port.SetDcbBase(c.baud, c.parity, c.dataBits, c.stopBits);
        EXPECT_EQ(result, c.result) << c.baud;
        if (result == 0) {
            EXPECT_EQ(port.BaudRate, c.baud);
            EXPECT_EQ(port.ByteSize, c.dataBits);
        } else {
            EXPECT_EQ(port.BaudRate, 9600u);
            EXPECT_EQ(port.ByteSize, 8);
        }
    }
    CPulsewrightLib port;
    // The first argument is checked before the second, so 4 and 3 give -5. In the next call 3
    // passes as the first and only the second fails; fRtsControl is still 0 then, because nothing
    // is stored until both pass.
    EXPECT_EQ(port.SetDcbFlow(4, 3, 1, 1, 1), -5);
    EXPECT_EQ(port.SetDcbFlow(3, 3, 1, 1, 1), -6);
    EXPECT_EQ(port.fRtsControl, 0u);
    EXPECT_EQ(port.SetDcbFlow(1, 2, 0, 0, 0), 0);
    EXPECT_EQ(port.fRtsControl, 1u);
    EXPECT_EQ(port.fDtrControl, 2u);
}

}  // namespace
}  // namespace brumo
