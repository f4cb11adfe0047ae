// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultErrorText.h"

#include <gtest/gtest.h>

#include <string>

namespace brumo {
namespace {

// Checks both ends of the range, -2101 and -2118: the codes just outside it and 0 give a null
// pointer, which a caller must test for before building a std::string.
TEST(ResultErrorText, CoversExactlyItsRange) {
    EXPECT_EQ(ResultErrorMessage(-2100), nullptr);
    EXPECT_EQ(ResultErrorMessage(-2119), nullptr);
    EXPECT_EQ(ResultErrorMessage(0), nullptr);
    EXPECT_EQ(std::string(ResultErrorMessage(-2101)), "領域が不足しています。");
    EXPECT_EQ(std::string(ResultErrorMessage(-2107)), "計測時間(μs)配列の予約に失敗しました。");
    EXPECT_EQ(std::string(ResultErrorMessage(-2118)), "計測データ行の書式が不正です。");
}

}  // namespace
}  // namespace brumo
