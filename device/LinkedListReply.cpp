// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/LinkedListReply.h"

#include <new>

namespace brumo {

// The node is completed before it is linked in, so running out of memory leaves the queue as it
// was.
bool LinkedListReply::Append(const uint8_t* data, int32_t length) {
    try {
        ReplyNode node;
        node.length = length;
        if (length > 0) node.data.assign(data, data + length);
        nodes_.push_back(std::move(node));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

const ReplyNode* LinkedListReply::First() {
    cursor_ = nodes_.begin();
    return cursor_ == nodes_.end() ? nullptr : &*cursor_;
}

const ReplyNode* LinkedListReply::Next() {
    if (cursor_ == nodes_.end()) return nullptr;
    ++cursor_;
    return cursor_ == nodes_.end() ? nullptr : &*cursor_;
}

LinkedListReply LinkedListReply::TakeAll() {
    LinkedListReply taken;
    // Splicing relinks the nodes without copying their bytes. The cursor is reset next, since it
    // could otherwise point into the list that was handed over.
    taken.nodes_.splice(taken.nodes_.end(), nodes_);
    cursor_ = nodes_.end();
    return taken;
}

void LinkedListReply::FreeAll() {
    nodes_.clear();
    // Clearing invalidates a cursor that stood on a node.
    cursor_ = nodes_.end();
}

}  // namespace brumo
