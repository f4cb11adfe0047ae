// SPDX-License-Identifier: GPL-3.0-or-later
// The line settings of a serial port and thin wrappers over the tty calls.
// The settings are held field by field as the station's line image; they are
// turned into termios when the port is opened.
#pragma once

#include "platform/LowLatency.h"

#include <cstdint>
#include <functional>
#include <string>

#include "device/CThreadQv_Interface.h"

namespace brumo {

class PortCatalog;

class CCommBasis : public CThreadQv_Interface {
public:
    static constexpr int kPortMin = 1;
    static constexpr int kPortMax = 512;
    static constexpr uint32_t kReadChunk = 128;
    static constexpr int kFinishWriteMs = 1000;


    // Checks baud rate (−1), parity (−2), data bits (−3), stop bits (−4) in
    // that order; stores them only when all pass.
    int SetDcbBase(uint32_t baudRate, uint8_t parity, uint8_t dataBits, uint8_t stopBits);
    // Checks RTS control (−5), then DTR control (−6).
    int SetDcbFlow(uint32_t rtsControl, uint32_t dtrControl, uint32_t outxCtsFlow,
                   uint32_t outxDsrFlow, uint32_t dsrSensitivity);

    // Opens COMn through the port catalog and applies the line image.
    int Open(int portNumber, int& handle);
    int Close(int handle);
    int PurgeBuffer(int handle);
    // (Reads are bounded by poll() in CCommQv and breaks are always marked
    // in the input: nothing else is set on the tty at open.)
    // One non-blocking read of up to 128 bytes: 0, EAGAIN when nothing is
    // there, or an errno (EIO when the other side hung up).
    int Read(int handle, uint8_t* area, uint32_t& count);
    // Writes all `length` bytes or none: waits at most `waitMs` for the
    // output queue to be empty, EAGAIN (nothing written) when it is not.
    // A write once started is finished (within kFinishWriteMs).
    int Write(int handle, uint32_t length, const uint8_t* data, uint32_t& count, int waitMs);

    // What the last open asked of the port's latency (LowLatency), and the
    // kernel calls it uses (the system's when none is set; a seam for tests).
    const LowLatency::Result& LowLatencyResult() const { return lowLatency_; }
    void SetSerialControl(SerialControl* control) { control_ = control; }
    // Where COMn is looked up; the user's catalog when none is set.
    void SetPortCatalog(const PortCatalog* catalog) { catalog_ = catalog; }
    const PortCatalog* GetPortCatalog() const { return catalog_; }

    // The line image.
    uint32_t BaudRate = 9600;
    uint32_t fParity = 1;
    uint32_t fOutxCtsFlow = 0;
    uint32_t fOutxDsrFlow = 0;
    uint32_t fDtrControl = 0;
    uint32_t fDsrSensitivity = 0;
    uint32_t fOutX = 0;
    uint32_t fInX = 0;
    uint32_t fErrorChar = 1;
    uint32_t fNull = 1;
    uint32_t fRtsControl = 0;
    uint8_t ByteSize = 8;
    uint8_t Parity = 0;
    uint8_t StopBits = 0;
    uint8_t XonChar = 0;
    uint8_t XoffChar = 0;
    uint8_t ErrorChar = 0x3F;

private:
    const PortCatalog* catalog_ = nullptr;
    SerialControl* control_ = nullptr;
    LowLatency::Result lowLatency_;
};

}  // namespace brumo
