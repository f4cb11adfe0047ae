// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SeriesKey.h"

#include <QCryptographicHash>

#include "files/CBrumoResultIo.h"

namespace brumo {
namespace {

void AddU32(QCryptographicHash& h, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    h.addData(QByteArrayView(bytes, 4));
}

}  // namespace

QString SeriesKey::Of(const ResultSet& s) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView("brumo-series-2"));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(s.startTime.data()), 6));
    AddU32(h, s.subjectNumber);
    AddU32(h, s.trialNumber);
    // Only the instants of whole jumps are written; a take-off still in the
    // air is not part of the file.
    const uint32_t written = s.GetJumpCount() * 2;
    AddU32(h, written);
    for (uint32_t i = 0; i < written; ++i) AddU32(h, CBrumoResultIo::ReadBack(s.instants[i]));
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace brumo
