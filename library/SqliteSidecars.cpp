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
#include <vector>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// What a separate connection of its own reads with each of `sql` (the first
// column of the first row; empty when it failed), and whether all ran.
bool Read(const QString& name, const QString& options, const std::vector<QString>& sql,
          std::vector<QString>& values) {
    static std::atomic<int> counter{0};
    const QString connection = QStringLiteral("brumo-sidecars-%1").arg(++counter);
    bool ok = false;
    values.assign(sql.size(), QString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(name);
        db.setConnectOptions(options);
        if (db.open()) {
            ok = true;
            for (size_t i = 0; i < sql.size(); ++i) {
                QSqlQuery q(db);
                const bool ran = q.exec(sql[i]);
                ok = ok && ran;
                if (ran && q.next()) values[i] = q.value(0).toString();
                q.finish();
            }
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
    const QString idQuery =
        QStringLiteral("SELECT value FROM library_info WHERE key = '%1'").arg(QLatin1String(kIdKey));
    // The library as its own file holds it (the log not read) ...
    std::vector<QString> own, withLog;
    const QString alone =
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    Read(alone, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"), {idQuery}, own);
    // ... and as it reads with the log: sound, and the same library.
    Read(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"),
         {QStringLiteral("PRAGMA quick_check"), idQuery}, withLog);
    const bool sound = withLog[0] == QStringLiteral("ok");
    if (sound && (own[0].isEmpty() || withLog[1] == own[0])) return true;
    why = QString::fromStdString(TextCatalog::Arg(
        Tr("Messages",
           "横にある %1 はこのライブラリのものではありません。どのファイルも変更していません。"
           "そのファイルを移動してから、もう一度開いてください。"),
        walName.toStdString()));
    return false;
}

}  // namespace brumo
