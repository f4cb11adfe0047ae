// SPDX-License-Identifier: GPL-3.0-or-later
// One batch of replies handed from the listener to the owning thread. It is
// the only way to walk the replies, and it hands the queue back (frees it,
// clears the pending count, lets the listener read again) when it goes out
// of scope, so the walk and the hand-back cannot come apart. Move-only;
// lives on the owning thread.
#pragma once

#include <functional>
#include <utility>

#include "device/LinkedListReply.h"

namespace brumo {

class ReplyBatch {
public:
    ReplyBatch(LinkedListReply replies, std::function<void()> handBack)
        : replies_(std::move(replies)), handBack_(std::move(handBack)) {}
    ~ReplyBatch() {
        if (handBack_) handBack_();
    }
    ReplyBatch(ReplyBatch&& other) noexcept
        : replies_(std::move(other.replies_)), handBack_(std::exchange(other.handBack_, {})) {}
    ReplyBatch& operator=(ReplyBatch&&) = delete;
    ReplyBatch(const ReplyBatch&) = delete;
    ReplyBatch& operator=(const ReplyBatch&) = delete;

    // The walk: First() then Next() until nullptr.
    const ReplyNode* First() { return replies_.First(); }
    const ReplyNode* Next() { return replies_.Next(); }
    size_t Count() const { return replies_.Count(); }

private:
    LinkedListReply replies_;
    std::function<void()> handBack_;
};

}  // namespace brumo
