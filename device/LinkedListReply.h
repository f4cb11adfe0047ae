// SPDX-License-Identifier: GPL-3.0-or-later
// The queue of raw replies (CR LF included) from the listener to the owning
// thread. It carries no lock: the alarm event hand-off keeps the two threads
// apart (the listener appends, posts and blocks; the owner moves the nodes
// into a ReplyBatch and hands the queue back when the batch ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace brumo {

struct ReplyNode {
    int32_t length = 0;
    std::vector<uint8_t> data;
};

class LinkedListReply {
public:
    // Queues a copy at the tail; false when memory ran out.
    bool Append(const uint8_t* data, int32_t length);
    // The walk: First() then Next() until nullptr.
    const ReplyNode* First();
    const ReplyNode* Next();
    void FreeAll();
    size_t Count() const { return nodes_.size(); }
    // Moves every node out into a new queue; this one is left empty.
    LinkedListReply TakeAll();

    LinkedListReply() = default;
    LinkedListReply(LinkedListReply&& other) noexcept {
        nodes_.splice(nodes_.end(), other.nodes_);
        other.cursor_ = other.nodes_.end();
    }
    LinkedListReply& operator=(LinkedListReply&&) = delete;
    LinkedListReply(const LinkedListReply&) = delete;
    LinkedListReply& operator=(const LinkedListReply&) = delete;

private:
    std::list<ReplyNode> nodes_;
    std::list<ReplyNode>::const_iterator cursor_ = nodes_.end();
};

}  // namespace brumo
