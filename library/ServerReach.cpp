// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ServerReach.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/ServerAddress.h"
#include "library/ServerWatch.h"

namespace brumo {
namespace {

// How often a wait looks whether the watch was cut.
constexpr int kSliceMs = 50;

// Where libpq looks for a server's socket when nothing names a host.
constexpr const char* kDefaultSocketFolder = "/var/run/postgresql";

// Waits within the watch for `events` on `fd`; false when the wait ran out.
bool WaitFor(int fd, short events, const ServerWatch& watch, QString& error) {
    for (;;) {
        const auto left = watch.Left().count();
        if (left <= 0) {
            error = watch.Said();
            return false;
        }
        pollfd p{fd, events, 0};
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs))) > 0) return true;
    }
}

// The server's socket file when the address names one server on this
// machine (a socket folder), else empty: libpq then finds it.
std::string SocketFile(const std::vector<std::pair<std::string, std::string>>& keywords) {
    std::string host, port;
    for (const auto& [key, value] : keywords) {
        if (key == "host") host = value;
        if (key == "port") port = value;
        if (key == "service") return "";  // its file may say anything
    }
    if (host.empty() && std::getenv("PGHOST") != nullptr) host = std::getenv("PGHOST");
    if (port.empty() && std::getenv("PGPORT") != nullptr) port = std::getenv("PGPORT");
    if (host.empty()) host = kDefaultSocketFolder;
    if (port.empty()) port = "5432";
    if (host[0] != '/' || host.find(',') != std::string::npos ||
        port.find(',') != std::string::npos)
        return "";
    return host + "/.s.PGSQL." + port;
}

// Asks the server on a socket file whether it speaks encryption (the
// SSLRequest a client may open with): the process it starts for the
// connection answers one byte at once, before any log-in, and leaves no
// trace in the server's log when the station then hangs up.
bool AnswersOnSocket(const std::string& file, const ServerWatch& watch, QString& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (file.size() >= sizeof address.sun_path) {
        error = QStringLiteral("socket path too long");
        return false;
    }
    std::memcpy(address.sun_path, file.c_str(), file.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS && errno != EAGAIN) {
        error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") +
                QString::fromStdString(file);
    } else if (WaitFor(fd, POLLOUT, watch, error)) {
        static constexpr unsigned char kSslRequest[8] = {0, 0, 0, 8, 0x04, 0xd2, 0x16, 0x2f};
        char reply = 0;
        if (::send(fd, kSslRequest, sizeof kSslRequest, MSG_NOSIGNAL) != sizeof kSslRequest) {
            error = QString::fromLocal8Bit(std::strerror(errno));
        } else if (WaitFor(fd, POLLIN, watch, error)) {
            answered = ::recv(fd, &reply, 1, 0) == 1;
            if (!answered) error = QStringLiteral("the server closed the connection");
        }
    }
    ::close(fd);
    return answered;
}

}  // namespace

bool ServerReach::Answers(const ServerAddress& address, const ServerWatch& watch, QString& error) {
    const auto keywords = address.Keywords();
    if (const std::string file = SocketFile(keywords); !file.empty()) {
        return AnswersOnSocket(file, watch, error);
    }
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
        // The server's first word is enough: a process there answers. The
        // log-in is the real connection's, so it is not made twice.
        if (ready > 0 && state == PGRES_POLLING_READING && (p.revents & POLLIN) != 0) {
            answered = true;
            break;
        }
        if (ready != 0) state = PQconnectPoll(conn);
    }
    PQfinish(conn);
    return answered;
}

int ServerReach::Socket(const QSqlDatabase& db) {
    if (db.driver() == nullptr) return -1;
    const QVariant handle = db.driver()->handle();
    // Qt names the type after libpq's struct tag ("pg_conn*").
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 &&
                              qstrcmp(handle.typeName(), "PGconn*") != 0)) {
        return -1;
    }
    PGconn* conn = *static_cast<PGconn* const*>(handle.data());
    return conn == nullptr ? -1 : PQsocket(conn);
}

}  // namespace brumo
