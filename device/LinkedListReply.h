// The queue of raw replies (CR LF included) from the listener to the owning
// thread. It carries no lock: the alarm event hand-off keeps the two threads
// apart (the listener appends, then blocks until the owner has walked it and
// freed it).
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

private:
    std::list<ReplyNode> nodes_;
    std::list<ReplyNode>::const_iterator cursor_ = nodes_.end();
};

}  // namespace brumo
