// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a club's server answers within a watch's wait: libpq's own
// connect waits at least 2 s and cannot be stopped, so a station first
// makes the connection itself without blocking (the same keywords, the same
// log-in) and gives up at the watch's deadline or cut. Also the socket of an
// open connection, for the watch to cut.
#pragma once

#include <QString>

class QSqlDatabase;

namespace brumo {

class ServerAddress;
class ServerWatch;

class ServerReach {
public:
    // False with why (the watch's words when it ran out).
    static bool Answers(const ServerAddress& address, const ServerWatch& watch, QString& error);
    // The socket of an open connection to the server (-1 when none).
    static int Socket(const QSqlDatabase& db);
};

}  // namespace brumo
