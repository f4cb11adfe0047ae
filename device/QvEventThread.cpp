// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/QvEventThread.h"

#include <system_error>

#include "device/CPulsewrightLib.h"

namespace brumo {

QvEventThread::~QvEventThread() { StopQvEventThread(); }

bool QvEventThread::CreateAlarmEvent() {
    if (alarmEvent_ != nullptr) return false;
    alarmEvent_ = std::make_shared<ManualResetEvent>();
    return true;
}

bool QvEventThread::StartQvEventThread(ReplySink* window, CPulsewrightLib* device) {
    if (window == nullptr || device == nullptr) return false;
    if (block_.alive.load()) return false;
    if (thread_.joinable()) thread_.join();  // a listener that ended on its own
    alarmEvent_.reset();
    if (!CreateAlarmEvent()) return false;
    // Set: the listener's first wait passes at once.
    alarmEvent_->Set();
    block_.listenerWindow = window;
    block_.replyMessage = kReplyMessage;
    block_.failureMessage = kFailureMessage;
    block_.link = ++lastLink_ == 0 ? ++lastLink_ : lastLink_;  // 0 means none
    block_.device = device;
    block_.alarmEventRef = alarmEvent_.get();
    block_.alive = true;
    block_.run = true;
    try {
        thread_ = std::thread(&QvEventThread::Run, &block_);
    } catch (const std::system_error&) {
        block_.alive = false;
        block_.run = false;
        alarmEvent_.reset();
        return false;
    }
    currentLink_ = block_.link;
    return true;
}

int QvEventThread::Run(QvThreadBlock* block) {
    if (block == nullptr) return -1;
    ManualResetEvent* alarm = block->alarmEventRef;
    int last = 0;
    while (block->run.load() && alarm != nullptr) {
        if (last != CPulsewrightLib::kNoReplyYet) {
            alarm->Wait();
            if (!block->run.load()) break;
        }
        last = block->device->WaitEvent();
        if (last == CPulsewrightLib::kReplyQueued) {
            // Reset before posting: the owner's release can only come after
            // the post, so it can never be wiped out by this reset.
            alarm->Reset();
            if (block->listenerWindow != nullptr && block->run.load()) {
                block->listenerWindow->PostReplyMessage({block->replyMessage, block->link, {}});
            }
        } else if (last == CPulsewrightLib::kLinkFailed) {
            if (block->listenerWindow != nullptr && block->run.load()) {
                block->listenerWindow->PostReplyMessage(
                    {block->failureMessage, block->link, block->device->ReadFailureText()});
            }
            break;
        }
    }
    block->alive = false;
    return 0;
}

void QvEventThread::StopQvEventThread() {
    if (block_.alive.load()) {
        block_.run = false;
        if (alarmEvent_ != nullptr) alarmEvent_->Set();
        if (block_.device != nullptr) block_.device->InterruptRead();
    }
    if (thread_.joinable()) thread_.join();
    // The listener is gone: what it queued belongs to no one any more.
    if (block_.device != nullptr) block_.device->ReleaseReplies();
    alarmEvent_.reset();
    currentLink_ = 0;
}

bool QvEventThread::IsCurrent(const LinkMessage& report) const {
    return currentLink_ != 0 && report.link == currentLink_;
}

std::optional<ReplyBatch> QvEventThread::TakeBatch(const LinkMessage& report) {
    if (report.message != kReplyMessage || !IsCurrent(report) || block_.device == nullptr) {
        return std::nullopt;
    }
    // The listener waits on the event until the hand-back, so the queue is
    // ours to take.
    const uint32_t link = report.link;
    return ReplyBatch(block_.device->TakeReplies(), [this, link] { HandBack(link); });
}

void QvEventThread::HandBack(uint32_t link) {
    // A batch that outlived its link hands nothing back to a newer one.
    if (link != currentLink_) return;
    if (block_.device != nullptr) block_.device->ReleaseReplies();
    if (alarmEvent_ != nullptr) alarmEvent_->Set();
}

}  // namespace brumo
