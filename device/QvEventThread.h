// SPDX-License-Identifier: GPL-3.0-or-later
// The reply listener: a worker thread that runs the device's read step and
// tells the owning thread, through a ReplySink, when replies are queued (1057)
// or the link failed (1058). The alarm event hands the reply queue back and
// forth: the listener waits on it after each report; the owner takes the
// replies as a ReplyBatch, whose end sets it again.
//
// Every start is a new link with a number of its own; the listener's reports
// carry it, and the owner ignores reports of a link that is no longer the
// current one (a 1057 still on its way when the link was closed and reopened
// would otherwise walk the new listener's queue while it appends).
//
// Start, Stop, TakeBatch and IsCurrent are called on the owning thread only;
// Run is the listener thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "device/ReplyBatch.h"
#include "device/ReplySink.h"
#include "platform/ManualResetEvent.h"

namespace brumo {

class CPulsewrightLib;

struct QvThreadBlock {
    std::atomic<bool> alive{false};
    std::atomic<bool> run{false};
    uint32_t replyMessage = 0;
    uint32_t failureMessage = 0;
    uint32_t link = 0;
    CPulsewrightLib* device = nullptr;
    ManualResetEvent* alarmEventRef = nullptr;
    ReplySink* listenerWindow = nullptr;
};

class QvEventThread {
public:
    QvEventThread() = default;
    ~QvEventThread();
    QvEventThread(const QvEventThread&) = delete;
    QvEventThread& operator=(const QvEventThread&) = delete;

    // Starts the listener for an open link; false when the sink or device is
    // missing, a listener is running, or the thread cannot be created.
    bool StartQvEventThread(ReplySink* window, CPulsewrightLib* device);
    // Stops a running listener and waits for it to end, then frees what it
    // queued and zeroes the pending count, so the caller may close the link
    // right after and a later start begins clean. Reports still on their way
    // belong to no current link from here on.
    void StopQvEventThread();
    // The replies a 1057 of the current link announced; nothing for a report
    // of an earlier link.
    std::optional<ReplyBatch> TakeBatch(const LinkMessage& report);
    // True when `report` comes from the link started last and not stopped.
    bool IsCurrent(const LinkMessage& report) const;
    bool IsAlive() const { return block_.alive.load(); }

    // The thread procedure; −1 without a block.
    static int Run(QvThreadBlock* block);

private:
    bool CreateAlarmEvent();
    void HandBack(uint32_t link);

    QvThreadBlock block_;
    std::shared_ptr<ManualResetEvent> alarmEvent_;
    std::thread thread_;
    uint32_t lastLink_ = 0;     // numbers every start
    uint32_t currentLink_ = 0;  // 0 while no link is current
};

}  // namespace brumo
