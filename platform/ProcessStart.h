// SPDX-License-Identifier: GPL-3.0-or-later
// What a program of the station sets up once when it starts, before any
// thread: writing past the file-size limit fails with EFBIG (shown as an
// error) instead of ending the process with SIGXFSZ.
#pragma once

namespace brumo {

class ProcessStart {
public:
    static void IgnoreFileSizeSignal();
};

}  // namespace brumo
