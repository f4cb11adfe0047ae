// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of jump a series measures (their codes and rules: JumpTypes).
#pragma once

namespace brumo {

enum class JumpType { kCmj, kSj, kCmjArms, kDj, kRj, kRjTime };

}  // namespace brumo
