// The reply listener: a worker thread that runs the device's read step and
// tells the owning thread, through a ReplySink, when replies are queued (1057)
// or the link failed (1058). The alarm event hands the reply queue back and
// forth: the listener waits on it after each report, the owner sets it when
// it has consumed the queue (HandBack).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "device/ReplySink.h"
#include "platform/ManualResetEvent.h"

namespace brumo {

class CPulsewrightLib;

struct QvThreadBlock {
    std::atomic<bool> alive{false};
    std::atomic<bool> run{false};
    uint32_t replyMessage = 0;
    uint32_t failureMessage = 0;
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
    // Stops a running listener and waits for it to end, so the caller may
    // close the link right after.
    void StopQvEventThread();
    // The owner's release after walking the queue: frees it and lets the
    // listener read again.
    void HandBack();
    bool IsAlive() const { return block_.alive.load(); }
    bool HasAlarmEvent() const { return alarmEvent_ != nullptr; }

    // The thread procedure; −1 without a block.
    static int Run(QvThreadBlock* block);

private:
    bool CreateAlarmEvent();

    QvThreadBlock block_;
    std::unique_ptr<ManualResetEvent> alarmEvent_;
    std::thread thread_;
};

}  // namespace brumo
