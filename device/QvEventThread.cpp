#include "device/QvEventThread.h"

#include <system_error>

#include "device/CPulsewrightLib.h"

namespace brumo {

QvEventThread::~QvEventThread() { StopQvEventThread(); }

bool QvEventThread::CreateAlarmEvent() {
    if (alarmEvent_ != nullptr) return false;
    alarmEvent_ = std::make_unique<ManualResetEvent>();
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
                block->listenerWindow->PostReplyMessage(block->replyMessage, {});
            }
        } else if (last == CPulsewrightLib::kLinkFailed) {
            if (block->listenerWindow != nullptr && block->run.load()) {
                block->listenerWindow->PostReplyMessage(block->failureMessage,
                                                        block->device->ReadFailureText());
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
    alarmEvent_.reset();
}

void QvEventThread::HandBack() {
    if (block_.device != nullptr) block_.device->ReleaseReplies();
    if (alarmEvent_ != nullptr) alarmEvent_->Set();
}

}  // namespace brumo
