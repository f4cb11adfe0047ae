// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/DamagedCopy.h"

#include <fcntl.h>
#include <stdio.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace brumo {
namespace {

// Tells a damaged SQLite file from one that merely cannot be used, moves such a file away and
// recovers the result file paths it still names. SetAside hands back the new name, which
// WaitingFiles then takes as its input. Both readers open the database read-only, each call under
// its own connection name, so neither writes to the evidence.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

bool DamageCode(const QSqlError& e) {
    // An extended code keeps its primary code in the low byte: 267 & 0xFF is 11, so it counts as
    // corrupt. An error without a number gives 0, which is not damage.
    const int code = e.nativeErrorCode().toInt() & 0xFF;  // the primary code of an extended one
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

}  // namespace

bool DamagedCopy::IsDamaged(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    static std::atomic<int> counter{0};
    // Qt's connection names are shared by the whole process; the counter keeps simultaneous checks
    // from replacing each other's connection.
    const QString name = QStringLiteral("brumo-damage-check-%1").arg(++counter);
    bool damaged = false;
    {
        // The block ends the life of `db` and the query before removeDatabase, which needs the
        // connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            damaged = DamageCode(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
                damaged = DamageCode(q.lastError());
            } else {
                // A check that runs reports damage in its rows, not as an error: only a first row
                // of "ok" passes.
                damaged = !q.next() || q.value(0).toString() != QStringLiteral("ok");
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return damaged;
}

bool DamagedCopy::SetAside(const QString& path, QString& keptAs, QString& error) {
    const QFileInfo file(path);
    keptAs = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() +
             QStringLiteral("-damaged-") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
             QStringLiteral(".sqlite");
    // The database goes first, so a refusal there moves nothing. The suffix follows the whole new
    // name because SQLite finds a log by the database's name plus "-wal".
    for (const char* side : {"", "-wal", "-shm"}) {
        const QByteArray from = QFile::encodeName(path + QLatin1String(side));
        const QByteArray to = QFile::encodeName(keptAs + QLatin1String(side));
        if (!QFileInfo::exists(path + QLatin1String(side))) continue;
        // Never over another file: a copy set aside in the same second stays.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) !=
            0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    return true;
}

std::vector<std::string> DamagedCopy::WaitingFiles(const QString& keptAs) {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("brumo-damaged-outbox-%1").arg(++counter);
    std::vector<std::string> files;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(keptAs);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            // Each query read to its end or not at all: a damaged page met
            // half way leaves the next, wider one to try.
            for (const char* sql :
                 {"SELECT s.file_path FROM outbox o JOIN series s ON s.id = o.series_id",
                  "SELECT file_path FROM series"}) {
                QSqlQuery q(db);
                std::vector<std::string> found;
                if (!q.exec(QString::fromLatin1(sql))) continue;
                while (q.next()) {
                    const QString path = q.value(0).toString();
                    if (!path.isEmpty()) found.push_back(QFile::encodeName(path).toStdString());
                }
                // next() returns false at the end and on an error alike; only lastError tells them
                // apart. A partial list is dropped with `found`.
                if (q.lastError().isValid()) continue;
                files = std::move(found);
                // An outbox read to its end settles it even when empty: the wider query would then
                // list series that are not waiting.
                break;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return files;
}

}  // namespace brumo
