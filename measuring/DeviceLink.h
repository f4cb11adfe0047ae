// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's link to the timing device: the port opened with the
// settings' line image, the device configured (each EDGE, MEAS and PREP
// answered in turn by the read step itself, before the listener runs), the
// listener started; commands sent with their failures said; the replies'
// parse (line noise in front of one skipped); and a device that went away
// found again by its COM number or its port's name. Owning thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/MessageHost.h"
#include "device/CPulsewrightLib.h"
#include "device/DeviceReply.h"
#include "device/QvEventThread.h"
#include "device/ReplySink.h"
#include "settings/MeasurementSettings.h"

namespace brumo {

class PortCatalog;
struct PortEntry;

class DeviceLink {
public:
    // How long the configuration waits for each command's answer.
    static constexpr int kAnswerWaitMs = 300;

    DeviceLink(MessageHost& host, ReplySink& sink);
    // Stops the listener and closes the port.
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Where COMn is looked up (the user's catalog when not set).
    void SetPortCatalog(const PortCatalog* catalog) { device_.SetPortCatalog(catalog); }
    bool IsOpen() const { return open_; }
    // What the open link got when it asked for low latency.
    const LowLatency::Result& LowLatencyResult() const { return device_.LowLatencyResult(); }

    // Opens COM<s.portNumber> with the settings' line image; false with its
    // code said (unless `quiet`) when the port does not open.
    bool Open(const MeasurementSettings& s, bool quiet);
    enum class Configured { kYes, kSilent, kFailed };
    // Configures the open device and starts the listener; each answer goes
    // to `answer` (the controller's walk of replies), a failure of the read
    // step to `failed`, which closes the link. A device that answers
    // nothing is said (unless `quiet`) and the link closed.
    Configured Configure(const MeasurementSettings& s, bool quiet,
                         const std::function<void(ReplyBatch&)>& answer,
                         const std::function<void(const std::string& code)>& failed);
    // Stops the listener and closes the port (a close failure said).
    void Close();
    // Sends a command; a failure's text is shown and the caller goes on.
    void Send(const char* text);
    void Pause(int ms);

    // Another look for the device that went away from COM`number`: that
    // number when it is there, else the number of a port with the name the
    // link had; 0 when neither is.
    int Find(int number) const;

    // A report's replies, when it is of the link open now.
    std::optional<ReplyBatch> TakeBatch(const LinkMessage& report) {
        return listener_.TakeBatch(report);
    }
    bool IsCurrent(const LinkMessage& report) const { return listener_.IsCurrent(report); }
    // Parses a reply, and again past line noise in front of it (`noise`:
    // how many bytes were skipped, 0 for none); the parse's code.
    int Parse(const uint8_t* bytes, int32_t length, DeviceReply& reply, int32_t& noise);
    // A reply as status pane 122 says it ("Reply[3], User[1], ...").
    static std::string ReplyText(const DeviceReply& reply);
    // Line noise in front of a reply, as hex bytes for pane 122.
    static std::string NoiseText(const uint8_t* data, int32_t n);
    // Whether replies were cut short since the last look.
    bool TakeTruncated() { return device_.TakeTruncatedReplies() > 0; }

private:
    void ShowCode(int code);
    bool AwaitAnswer(const std::function<void(ReplyBatch&)>& answer,
                     const std::function<void(const std::string& code)>& failed);
    // The ports the link's catalog lists now.
    std::vector<PortEntry> PresentPorts() const;

    MessageHost& host_;
    ReplySink& sink_;
    CPulsewrightLib device_;
    QvEventThread listener_;
    bool open_ = false;
    std::string portName_;  // the friendly name of the port opened last
};

}  // namespace brumo
