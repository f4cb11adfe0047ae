// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SqliteSidecars.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ErrorNumberText.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// What a separate connection of its own reads with each of `sql` (the first
// column of the first row; empty when it failed), and whether all ran.
bool Read(const QString& name, const QString& options, const std::vector<QString>& sql,
          std::vector<QString>& values) {
    // Qt keeps connections by name for the whole process, so each call takes a new number. Two
    // calls at once would otherwise replace each other's connection.
    static std::atomic<int> counter{0};
    const QString connection = QStringLiteral("brumo-sidecars-%1").arg(++counter);
    bool ok = false;
    values.assign(sql.size(), QString());
    {
        // The inner block ends the life of db before removeDatabase runs. Qt requires that no
        // handle or query of a connection is left when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(name);
        db.setConnectOptions(options);
        if (db.open()) {
            ok = true;
            for (size_t i = 0; i < sql.size(); ++i) {
                QSqlQuery q(db);
                const bool ran = q.exec(sql[i]);
                // A failed statement leaves its own value empty and makes the result false, but
                // the later ones still run.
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
        // lstat looks at the name itself, so a symbolic link is left alone. What remains is a
        // regular file of the effective user without owner write permission. It takes the
        // library's read and write bits plus the owner's own: a library of mode 0664 turns a
        // "-wal" of 0444 into 0664.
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
    // A "-shm" that is missing, is a symbolic link or cannot be opened counts as not in use.
    if (fd < 0) return false;
    // The probe asks for a write lock because that conflicts with read locks as well. F_GETLK only
    // asks and places nothing, which is why a read-only descriptor is enough.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 128;
    probe.l_len = 1;
    // The kernel sets l_type to F_UNLCK when nothing stands in the way, and otherwise describes
    // the lock that does. Locks of this process are not reported, so its own connections stay
    // unseen here.
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool SqliteSidecars::SoundWithLog(const QString& path) {
    const QString idQuery = QStringLiteral("SELECT value FROM library_info WHERE key = '%1'")
                                .arg(QLatin1String(kIdKey));
    // The library as its own file holds it (the log not read) ...
    std::vector<QString> own, withLog;
    // immutable=1 makes SQLite read the file without locks and without its log. The path is
    // percent-encoded because a '?' or '#' in a folder name would otherwise end the path part of
    // the URI.
    const QString alone =
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    Read(alone, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"), {idQuery}, own);
    // ... and as it reads with the log: sound, and the same library.
    Read(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"),
         {QStringLiteral("PRAGMA quick_check"), idQuery}, withLog);
    // Failed reads show up as empty values, so a library that cannot be read with its log is not
    // sound. When the file alone yields no id, the id may still be only in the log, and
    // quick_check decides by itself. Otherwise a log that changes the id is refused.
    return withLog[0] == QStringLiteral("ok") && (own[0].isEmpty() || withLog[1] == own[0]);
}

namespace {

std::mutex openMutex;
// Counts the open connections of each file, guarded by openMutex. Keys are device and inode, so
// two paths that lead to one file share an entry.
std::map<SqliteSidecars::FileKey, int> openHere;

std::optional<SqliteSidecars::FileKey> KeyOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return SqliteSidecars::FileKey{static_cast<unsigned long long>(st.st_dev),
                                   static_cast<unsigned long long>(st.st_ino)};
}

}  // namespace

bool SqliteSidecars::OpenHere(const QString& path) {
    const std::optional<FileKey> key = KeyOf(path);
    std::lock_guard<std::mutex> lock(openMutex);
    return key && openHere.count(*key) != 0;
}

// The caller keeps the key and hands it to Closed, as the path may name another file by then.
// Without a key nothing was counted, and no Closed is due.
std::optional<SqliteSidecars::FileKey> SqliteSidecars::Opened(const QString& path) {
    const std::optional<FileKey> key = KeyOf(path);
    if (!key) return std::nullopt;
    std::lock_guard<std::mutex> lock(openMutex);
    ++openHere[*key];
    return key;
}

void SqliteSidecars::Closed(const FileKey& key) {
    std::lock_guard<std::mutex> lock(openMutex);
    auto it = openHere.find(key);
    // The entry goes at zero because OpenHere tests only whether one exists. A key that is not in
    // the map is ignored.
    if (it != openHere.end() && --it->second == 0) openHere.erase(it);
}

SqliteSidecars::Leftover SqliteSidecars::Judge(const QString& path, const WalLedger& ledger) {
    const std::optional<WalSalts> salts = WalLedger::LogSalts(path);
    // This comes before the ledger is asked: a log that another process is using must not be
    // judged as a leftover.
    if (!salts || InUse(path)) return Leftover::kNone;
    const std::optional<uint32_t> id = WalLedger::HeaderId(path);
    if (!id) return Leftover::kForeign;  // no database header: nothing is its own
    // Both the library's header id and the salts of this very log must be in the ledger, so an
    // entry for an earlier log does not vouch for this one.
    if (ledger.Holds(*id, *salts)) return Leftover::kOwn;
    // A library given its id only now, or whose stations kept no ledger
    // yet, is judged as before ledgers were kept.
    if (*id == 0 && ledger.Empty()) return SoundWithLog(path) ? Leftover::kOwn : Leftover::kForeign;
    return Leftover::kForeign;
}

bool SqliteSidecars::SetAside(const QString& path, QString& movedTo, QString& why) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray wal = QFile::encodeName(path + QStringLiteral("-wal"));
    // A name already taken gets a number from the second try on: "-wal.set-aside-20240501-093000",
    // then the same with "-2".
    for (int n = 1; n < 100; ++n) {
        movedTo = path + QStringLiteral("-wal.set-aside-") + stamp +
                  (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray to = QFile::encodeName(movedTo);
        struct stat st {};
        // rename would silently replace a file of that name, so a taken one is passed over. lstat
        // also notices a symbolic link that leads nowhere.
        if (::lstat(to.constData(), &st) == 0) continue;
        if (::rename(wal.constData(), to.constData()) != 0) break;
        // Its wal-index goes too: the next connection builds a new one.
        ::unlink(QFile::encodeName(path + QStringLiteral("-shm")).constData());
        // Syncing the folder makes the new name last through a power failure. The move still
        // counts as done when the folder cannot be opened.
        const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    why = QString::fromStdString(ErrorNumberText::Reason(errno));
    // An empty name makes Said choose the wording that nothing was changed.
    movedTo.clear();
    return false;
}

QString SqliteSidecars::Said(const QString& path, const QString& movedTo) {
    const std::string wal = QFile::encodeName(path + QStringLiteral("-wal")).toStdString();
    if (movedTo.isEmpty()) {
        return QString::fromStdString(TextCatalog::Arg(
            Tr("Messages",
               "横にある %1 はこのライブラリのものではありません。どのファイルも変更していません。"
               "そのファイルを移動してから、もう一度開いてください。"),
            wal));
    }
    return QString::fromStdString(TextCatalog::Arg(
        TextCatalog::Arg(Tr("Messages",
                            "横にあった %1 はこのライブラリのものではないため、%2 として残し、"
                            "ライブラリには入れていません。"),
                         wal),
        QFile::encodeName(movedTo).toStdString()));
}

}  // namespace brumo
