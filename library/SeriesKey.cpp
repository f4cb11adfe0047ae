// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SeriesKey.h"

#include <QCryptographicHash>

#include <cstring>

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
    h.addData(QByteArrayView("brumo-series-1"));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(s.startTime.data()), 6));
    AddU32(h, s.subjectNumber);
    AddU32(h, static_cast<uint32_t>(s.subjectName.size()));
    h.addData(QByteArrayView(s.subjectName.data(), static_cast<qsizetype>(s.subjectName.size())));
    uint32_t bits = 0;
    std::memcpy(&bits, &s.subjectWeightKg, sizeof bits);
    AddU32(h, bits);
    AddU32(h, s.trialNumber);
    AddU32(h, static_cast<uint32_t>(s.instants.size()));
    for (uint32_t t : s.instants) AddU32(h, t);
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace brumo
