// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SqliteSidecars.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// What a separate connection of its own reads with `sql` (its first
// column of the first row), and whether it could.
bool ReadOne(const QString& name, const QString& options, const QString& sql, QString& value) {
    static std::atomic<int> counter{0};
    const QString connection = QStringLiteral("brumo-sidecars-%1").arg(++counter);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(name);
        db.setConnectOptions(options);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            value = ok && q.next() ? q.value(0).toString() : QString();
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

}  // namespace

void SqliteSidecars::RepairModes(const QString& path) {
    const QByteArray library = QFile::encodeName(path);
    struct stat own {};
    if (::stat(library.constData(), &own) != 0 || ::access(library.constData(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray side = library + suffix;
        struct stat st {};
        if (::lstat(side.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR) != 0) {
            continue;
        }
        ::chmod(side.constData(), (own.st_mode & 0666) | S_IRUSR | S_IWUSR);
    }
}

bool SqliteSidecars::InUse(const QString& path) {
    // Every connection to a library in WAL mode holds a read lock on byte
    // 128 of its "-shm" (SQLite's "DMS" lock) while it is open.
    const int fd = ::open(QFile::encodeName(path + QStringLiteral("-shm")).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 128;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool SqliteSidecars::CheckLeftoverWal(const QString& path, QString& why) {
    struct stat wal {};
    const QByteArray walName = QFile::encodeName(path + QStringLiteral("-wal"));
    if (::lstat(walName.constData(), &wal) != 0 || wal.st_size == 0 || InUse(path)) return true;
    // The library as its own file holds it (the log not read) ...
    QString ownId, id, check;
    const QString alone =
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    ReadOne(alone, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"),
            QStringLiteral("SELECT value FROM library_info WHERE key = '%1'")
                .arg(QLatin1String(kIdKey)),
            ownId);
    // ... and as it reads with the log: sound, and the same library.
    const QString readOnly = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000");
    const bool sound = ReadOne(path, readOnly, QStringLiteral("PRAGMA quick_check"), check) &&
                       check == QStringLiteral("ok");
    ReadOne(path, readOnly,
            QStringLiteral("SELECT value FROM library_info WHERE key = '%1'")
                .arg(QLatin1String(kIdKey)),
            id);
    if (sound && (ownId.isEmpty() || id == ownId)) return true;
    why = QString::fromStdString(TextCatalog::Arg(
        Tr("Messages",
           "横にある %1 はこのライブラリのものではありません。どのファイルも変更していません。"
           "そのファイルを移動してから、もう一度開いてください。"),
        walName.toStdString()));
    return false;
}

}  // namespace brumo
