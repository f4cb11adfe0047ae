// SPDX-License-Identifier: GPL-3.0-or-later
// A station's local copy of a club's library, as its sync sees it: the
// outbox (the series the server does not have yet, how many, one sent), the
// series' keys it holds, and the club's athletes taken into it (names,
// readings and latest weights the server decided) with when they were.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "library/AthleteLibrary.h"

namespace brumo {

class LibraryOutbox {
public:
    explicit LibraryOutbox(const AthleteLibrary& library) : library_(library) {}

    // The series waiting for the server, oldest first.
    std::vector<QString> Queued(QString& error) const;
    int QueuedCount() const;
    // The server has the series `key`: out of the outbox.
    bool Sent(const QString& key, QString& error) const;

    // Every series' key, its number and start (a club's server against a
    // station's copy).
    struct Held {
        QString key;
        uint32_t subject = 0;
        QString startedAt;
    };
    std::vector<Held> Keys(QString& error) const;
    // A club's athletes as its server holds them, into a station's copy.
    bool TakeAthletes(const std::vector<AthleteRow>& club, QString& error) const;
    // When the club's athletes were last taken (seconds since the epoch;
    // 0 never).
    qint64 AthletesTakenAt() const;

private:
    const AthleteLibrary& library_;
};

}  // namespace brumo
