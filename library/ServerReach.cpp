// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ServerReach.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <string>
#include <vector>

#include "library/ServerAddress.h"
#include "library/ServerWatch.h"

namespace brumo {
namespace {

// How often a wait looks whether the watch was cut.
constexpr int kSliceMs = 50;

}  // namespace

bool ServerReach::Answers(const ServerAddress& address, const ServerWatch& watch, QString& error) {
    const auto keywords = address.Keywords();
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : keywords) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
    if (conn == nullptr) {
        error = QStringLiteral("out of memory");
        return false;
    }
    bool answered = false;
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    if (PQstatus(conn) == CONNECTION_BAD) state = PGRES_POLLING_FAILED;
    for (;;) {
        if (state == PGRES_POLLING_OK) {
            answered = true;
            break;
        }
        if (state == PGRES_POLLING_FAILED) {
            error = QString::fromLocal8Bit(PQerrorMessage(conn)).trimmed();
            break;
        }
        const auto left = watch.Left().count();
        if (left <= 0) {
            error = watch.Said();
            break;
        }
        pollfd p{};
        p.fd = PQsocket(conn);
        p.events = state == PGRES_POLLING_READING ? POLLIN : POLLOUT;
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
        if (ready != 0) state = PQconnectPoll(conn);
    }
    PQfinish(conn);
    return answered;
}

int ServerReach::Socket(const QSqlDatabase& db) {
    if (db.driver() == nullptr) return -1;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0) return -1;
    PGconn* conn = *static_cast<PGconn* const*>(handle.data());
    return conn == nullptr ? -1 : PQsocket(conn);
}

}  // namespace brumo
