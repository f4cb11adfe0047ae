// SPDX-License-Identifier: GPL-3.0-or-later
// What the reply listener thread calls: one read step of the device link.
#pragma once

namespace brumo {

class CThreadQv_Interface {
public:
    virtual ~CThreadQv_Interface() = default;
    // 1: complete replies are queued; 2: the link failed; 260: nothing yet.
    virtual int WaitEvent() = 0;
};

}  // namespace brumo
