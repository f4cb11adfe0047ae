// SPDX-License-Identifier: GPL-3.0-or-later
// A club's shared library on a PostgreSQL server, named by a URI:
//   postgresql://[user@][host][:port][/database][?option=value&...]
// Parts left out come from the PG* environment as libpq takes them, so
// "postgresql://" alone reaches the server the environment names. A host
// that starts with '/' (written %2F... or as ?host=/dir) is a socket folder.
//
// A password is never taken from the URI: the location is stored in the
// profile and said in messages, so a password there would be in the clear.
// The server's own peer authentication, ~/.pgpass or ?passfile=PATH are the
// ways to log in.
#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

class QSqlDatabase;

namespace brumo {

class ServerAddress {
public:
    static bool IsServer(const QString& location);

    // False with the operator's text for a URI this station does not take
    // (a password in it, an unknown option, a port that is not a number).
    static bool Parse(const QString& location, ServerAddress& address, QString& error);

    // Fills the connection's host, port, user, database and options; a
    // positive `connectSeconds` replaces the connect time-out.
    void ApplyTo(QSqlDatabase& db, int connectSeconds = 0) const;
    // The same as libpq's keywords and values.
    std::vector<std::pair<std::string, std::string>> Keywords() const;
    // The same server with another database (for tools and tests).
    ServerAddress WithDatabase(const QString& database) const;
    // The location as a URI again (nothing secret is ever in it).
    QString Text() const;

private:
    QString user_;
    QString host_;
    int port_ = -1;
    QString database_;
    std::vector<std::pair<QString, QString>> options_;  // libpq keywords
};

}  // namespace brumo
