// SPDX-License-Identifier: GPL-3.0-or-later
// Codes −2101..−2118 of a series and its result file, with their messages.
// Kept in the core so that the series and the file layer share one table.
#pragma once

#include <cstdint>
#include <string>

namespace brumo {

enum ResultError : int32_t {
    kResultLackArea = -2101,
    kResultBadStartTime = -2102,
    kResultBadSubjectNumber = -2103,
    kResultEmptyText = -2104,
    kResultBadWeight = -2105,
    kResultBadTrialNumber = -2106,
    kResultReserveFailed = -2107,
    kResultInstantFailed = -2108,
    kResultCoefficientFailed = -2109,
    kResultStatisticsFailed = -2110,
    kResultBadDataNumber = -2111,
    kResultStartTimeLineForm = -2112,
    kResultSubjectNumberLineForm = -2113,
    kResultSubjectNameLineForm = -2114,
    kResultWeightLineForm = -2115,
    kResultTrialNumberLineForm = -2116,
    kResultDataCountLineForm = -2117,
    kResultDataLineForm = -2118,
};

// The UTF-8 message of a code in −2101..−2118, or nullptr for any other code.
const char* ResultErrorMessage(int32_t code);
// "Error No. [%d] : %s" with that message (empty message for another code).
std::string ResultErrorText(int32_t code);

}  // namespace brumo
