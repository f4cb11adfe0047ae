// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ServerAddress.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QUrl>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// The connection options a URI may carry; anything else (a password above
// all) is refused rather than passed on unseen.
const char* const kOptions[] = {"connect_timeout", "sslmode",          "sslrootcert",
                                "sslcert",         "sslkey",           "passfile",
                                "service",         "application_name", "target_session_attrs"};

// How long a station waits for a server that does not answer.
const char kDefaultTimeout[] = "5";

// Runs on a part only after it has been split off, so an encoded separator stays data: "a%2Fb"
// becomes "a/b" and is not cut at the slash.
QString Decode(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

QString Said(const std::string& text, const QString& detail = QString()) {
    return QString::fromStdString(text) + detail;
}

// A libpq value in single quotes, its quotes and backslashes escaped.
QString Quoted(const QString& value) {
    QString v = value;
    // Backslashes go first: the other way round, the backslash put before a quote would itself be
    // doubled and the quote would end the value early. "it's" becomes 'it\'s'.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

}  // namespace

bool ServerAddress::IsServer(const QString& location) {
    return location.startsWith(QStringLiteral("postgresql://")) ||
           location.startsWith(QStringLiteral("postgres://"));
}

// Takes the URI apart from the outside in: query, database, user, port, and what is left is the
// host. The query's pairs are read last, so "?host=" or "?port=" overrides the part before it. On
// false `address` may be partly filled and must not be used; on success `error` is left as it was.
bool ServerAddress::Parse(const QString& location, ServerAddress& address, QString& error) {
    address = ServerAddress();
    if (!IsServer(location)) {
        error = Said(Tr("Messages", "サーバーの場所ではありません: "), location);
        return false;
    }
    QString rest = location.mid(location.indexOf(QStringLiteral("://")) + 3);
    QString query;
    // The query comes off first, so a slash in a value, as in "?sslrootcert=/etc/ca.pem", is not
    // taken for the one before the database.
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    QString authority = rest;
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        authority = rest.left(slash);
        address.database_ = Decode(rest.mid(slash + 1));
    }
    // The last '@' counts, so a user name may hold one itself: "a@b@host" is user "a@b" on "host".
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString user = authority.left(at);
        // Looked for before decoding: a plain ':' means a password follows, while "%3A" is a colon
        // within the user name.
        if (user.contains(QLatin1Char(':'))) {
            error = Said(Tr("Messages",
                            "サーバーの場所にパスワードは書けません。~/.pgpass か passfile= "
                            "を使ってください。"));
            return false;
        }
        address.user_ = Decode(user);
        authority = authority.mid(at + 1);
    }
    // host[:port]; a socket folder is written percent-encoded (%2F...).
    if (const qsizetype colon = authority.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        bool ok = false;
        const int port = authority.mid(colon + 1).toInt(&ok);
        // toInt() also fails on empty text, so "host:" with nothing after the colon is refused.
        // Without a colon port_ stays -1, meaning none was named.
        if (!ok || port <= 0 || port > 65535) {
            error = Said(Tr("Messages", "サーバーのポート番号が正しくありません: "),
                         authority.mid(colon + 1));
            return false;
        }
        address.port_ = port;
        authority.truncate(colon);
    }
    // Decoded only after the port is off, so "%2Fvar%2Frun" becomes the folder "/var/run" and an
    // encoded colon is not read as a port.
    address.host_ = Decode(authority);
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // Without a '=' eq is -1 and left(-1) gives the whole pair: the key stands alone with an
        // empty value.
        const QString key = Decode(pair.left(eq));
        const QString value = eq < 0 ? QString() : Decode(pair.mid(eq + 1));
        // Compared after decoding, so a percent-encoded spelling of the key is refused as well.
        if (key == QStringLiteral("password")) {
            error = Said(Tr("Messages",
                            "サーバーの場所にパスワードは書けません。~/.pgpass か passfile= "
                            "を使ってください。"));
            return false;
        }
        if (key == QStringLiteral("host")) {
            address.host_ = value;
        } else if (key == QStringLiteral("port")) {
            bool ok = false;
            address.port_ = value.toInt(&ok);
            if (!ok || address.port_ <= 0 || address.port_ > 65535) {
                error = Said(Tr("Messages", "サーバーのポート番号が正しくありません: "), value);
                return false;
            }
        } else if (key == QStringLiteral("user")) {
            address.user_ = value;
        } else if (key == QStringLiteral("dbname")) {
            address.database_ = value;
        } else {
            bool known = false;
            for (const char* k : kOptions) known = known || key == QLatin1String(k);
            // Qt hands the options to libpq separated by ';'.
            if (!known || value.contains(QLatin1Char(';'))) {
                error = Said(Tr("Messages", "サーバーの場所の設定が使えません: "), key);
                return false;
            }
            // Options keep the URI's order, and a repeated one is kept each time.
            address.options_.emplace_back(key, value);
        }
    }
    return true;
}

// Must run before `db` is opened, as the settings count only from the next open.
void ServerAddress::ApplyTo(QSqlDatabase& db, int connectSeconds) const {
    db.setHostName(host_);
    db.setPort(port_);
    db.setUserName(user_);
    db.setDatabaseName(database_);
    QStringList options;
    bool timeout = false;
    for (const auto& [key, value] : options_) {
        const bool isTimeout = key == QStringLiteral("connect_timeout");
        // The URI's own time-out is dropped here, so the option is not sent twice. With
        // "connect_timeout=10" in the URI, connectSeconds 3 sends 3 and connectSeconds 0 sends 10;
        // with neither, kDefaultTimeout applies.
        if (isTimeout && connectSeconds > 0) continue;
        options << key + QLatin1Char('=') + Quoted(value);
        timeout = timeout || isTimeout;
    }
    if (connectSeconds > 0) {
        options << QStringLiteral("connect_timeout=") + QString::number(connectSeconds);
    } else if (!timeout) {
        options << QStringLiteral("connect_timeout=") + QLatin1String(kDefaultTimeout);
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

// Values go out unquoted, since each is a string of its own and not part of an option list. Empty
// parts and an unset port are left out, so that libpq fills them from its environment.
std::vector<std::pair<std::string, std::string>> ServerAddress::Keywords() const {
    // As the Qt driver passes them to libpq.
    std::vector<std::pair<std::string, std::string>> keywords;
    if (!host_.isEmpty()) keywords.emplace_back("host", host_.toStdString());
    if (!database_.isEmpty()) keywords.emplace_back("dbname", database_.toStdString());
    if (!user_.isEmpty()) keywords.emplace_back("user", user_.toStdString());
    if (port_ > 0) keywords.emplace_back("port", std::to_string(port_));
    for (const auto& [key, value] : options_)
        keywords.emplace_back(key.toStdString(), value.toStdString());
    return keywords;
}

// `database` is taken as plain text, not percent-encoded; Text() encodes it.
ServerAddress ServerAddress::WithDatabase(const QString& database) const {
    ServerAddress other = *this;
    other.database_ = database;
    return other;
}

QString ServerAddress::Text() const {
    auto enc = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    QString text = QStringLiteral("postgresql://");
    if (!user_.isEmpty()) text += enc(user_) + QLatin1Char('@');
    text += enc(host_);
    if (port_ > 0) text += QLatin1Char(':') + QString::number(port_);
    if (!database_.isEmpty()) text += QLatin1Char('/') + enc(database_);
    QStringList query;
    for (const auto& [key, value] : options_) query << key + QLatin1Char('=') + enc(value);
    if (!query.isEmpty()) text += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return text;
}

}  // namespace brumo
