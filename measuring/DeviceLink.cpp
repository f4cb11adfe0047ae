// SPDX-License-Identifier: GPL-3.0-or-later
#include "measuring/DeviceLink.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

#include "device/CommErrorText.h"
#include "platform/PortCatalog.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Pane 122's texts; every format is a literal the compiler checks.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char buf[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

}  // namespace

std::string DeviceLink::ReplyText(const DeviceReply& r) {
    switch (r.kind) {
        case kReplyOkNg:
            return Format(r.ok == 1 ? "Reply[%d], OK" : "Reply[%d], NG", r.kind);
        case kReplyPutn:
            return Format("Reply[%d], User[%d], Capture[%d]", r.kind, r.user, r.capture);
        case kReplyOverflow:
            return Format("Reply[%d], OverFlow", r.kind);
        case kReplyTimeout:
            return Format("Reply[%d], Timeout", r.kind);
        case kReplyTimeoutN:
            return Format("Reply[%d], Timeout[%d]", r.kind, r.user);
        case kReplyPutd:
            return Format("Reply[%d], User[%d], Capture[%d], Time[%lu]", r.kind, r.user, r.capture,
                          static_cast<unsigned long>(r.timeUs));
        default:
            return Format("Reply[%d]", r.kind);
    }
}

std::string DeviceLink::NoiseText(const uint8_t* data, int32_t n) {
    std::string text = "Noise[";
    char hex[4];
    for (int32_t i = 0; i < n && i < 16; ++i) {
        std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", data[i]);
        text += hex;
    }
    return text + (n > 16 ? " ...]" : "]");
}

DeviceLink::DeviceLink(MessageHost& host, ReplySink& sink) : host_(host), sink_(sink) {
    device_.maxPendingReplies = 5;
}

DeviceLink::~DeviceLink() {
    if (open_) Close();
}

void DeviceLink::ShowCode(int code) {
    if (code != 0) host_.ShowMessage(DeviceErrorText(code));
}

void DeviceLink::Send(const char* text) {
    int error = 0;
    device_.SetSendData(text, error);
    ShowCode(error);
}

void DeviceLink::Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void DeviceLink::Close() {
    listener_.StopQvEventThread();
    ShowCode(device_.Close());
    open_ = false;
}

bool DeviceLink::Open(const MeasurementSettings& s, bool quiet) {
    if (int code =
            device_.SetDcbExchange(s.portNumber, s.baudRate, s.parity, s.dataBits, s.stopBits);
        code != 0) {
        if (!quiet) ShowCode(code);
        return false;
    }
    portName_.clear();
    for (const PortEntry& e : PresentPorts()) {
        if (e.number == s.portNumber) portName_ = e.friendlyName;
    }
    open_ = true;
    return true;
}

DeviceLink::Configured DeviceLink::Configure(
    const MeasurementSettings& s, bool quiet, const std::function<void(ReplyBatch&)>& answer,
    const std::function<void(const std::string& code)>& failed) {
    // Each command's answer is taken before the next goes out, so however
    // many edge entries there are, no more than one answer is ever pending.
    // After the first command left unanswered the rest go out without
    // waiting; one last look then tells a silent device from a slow one.
    bool answering = true;
    bool answered = false;
    auto configure = [&](const char* command) {
        if (!open_) return;
        Send(command);
        if (answering) {
            answering = AwaitAnswer(answer, failed);
            answered |= answering;
        }
    };
    for (int i = 1; i <= s.EdgeEntryCount(); ++i) {
        char command[32];
        std::snprintf(command, sizeof command, "EDGE,%3d,%3d", i, s.edgeModes[i - 1]);
        configure(command);
    }
    char meas[16];
    std::snprintf(meas, sizeof meas, "MEAS,%3d", 2);
    configure(meas);
    configure("PREP");
    if (!open_) return Configured::kFailed;
    if (!answered && !AwaitAnswer(answer, failed)) {
        if (!open_) return Configured::kFailed;
        Close();
        if (!quiet) {
            host_.ShowMessage(
                TextCatalog::Arg(
                    Tr("Messages",
                       "COM%1 の装置が応答しません。装置の電源と接続を確かめてください。"),
                    std::to_string(static_cast<int>(s.portNumber))),
                true);
        }
        return Configured::kSilent;
    }
    if (!listener_.StartQvEventThread(&sink_, &device_)) {
        host_.ShowMessage(Tr("Messages", "StartQvEventThread()に失敗しました。"));
    }
    return Configured::kYes;
}

bool DeviceLink::AwaitAnswer(const std::function<void(ReplyBatch&)>& answer,
                             const std::function<void(const std::string& code)>& failed) {
    // The listener starts after the configuration; until then the owning
    // thread runs the read step itself, for a bounded time per command.
    std::optional<ReplyBatch> batch;
    const int result = device_.ReadBatch(kAnswerWaitMs, batch);
    if (result == CPulsewrightLib::kLinkFailed) {
        failed(device_.ReadFailureText());
        return false;
    }
    if (!batch) return false;  // no answer: the rest goes out without waiting
    answer(*batch);
    return true;
}

std::vector<PortEntry> DeviceLink::PresentPorts() const {
    const PortCatalog* catalog = device_.GetPortCatalog();
    return catalog != nullptr ? catalog->List() : PortCatalog::Default().List();
}

int DeviceLink::Find(int number) const {
    // The same COM number first; else the bridge came back under another
    // number with the same name.
    const std::vector<PortEntry> ports = PresentPorts();
    int found = 0;
    for (const PortEntry& e : ports) {
        if (e.number == number) found = e.number;
    }
    if (found == 0 && !portName_.empty()) {
        for (const PortEntry& e : ports) {
            if (e.friendlyName == portName_) found = e.number;
        }
    }
    return found;
}

int DeviceLink::Parse(const uint8_t* bytes, int32_t length, DeviceReply& reply, int32_t& noise) {
    noise = 0;
    int code = device_.ParseReply(length, bytes, reply);
    if (code != 0 || reply.kind == kReplyOther) {
        // Line noise glued in front of a reply costs only the noise.
        if (const int32_t at = CPulsewrightLib::ReplyWordAt(length, bytes); at > 0) {
            noise = at;
            code = device_.ParseReply(length - at, bytes + at, reply);
        }
    }
    return code;
}

}  // namespace brumo
