// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// The account on the other end of a connected local socket, or -1.
long PeerUid(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (descriptor < 0 ||
        ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return -1;
    }
    return static_cast<long>(peer.uid);
}

// A folder only this account can enter: owned by it, no one else may write
// or list it.
bool IsPrivateFolder(const QString& folder) {
    struct stat st {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) : name_(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::Folder() {
    // Qt hands out the runtime folder only when it is the account's own
    // with mode 0700 (XDG_RUNTIME_DIR, or the one it makes in /tmp).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (IsPrivateFolder(runtime)) return runtime;
    // Otherwise a folder of the account's cache, never a shared one: a name
    // in /tmp can be taken by another account first.
    const QString cache = QDir::homePath() + QStringLiteral("/.cache/BrumoTimerQv-run");
    ::mkdir(QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache")).constData(), 0700);
    ::mkdir(QFile::encodeName(cache).constData(), 0700);
    return IsPrivateFolder(cache) ? cache : QString();
}

QString SingleInstance::LockPath(const QString& name) {
    const QString folder = Folder();
    return folder.isEmpty() ? QString()
                            : folder + QStringLiteral("/") + name + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath(const QString& name) {
    const QString folder = Folder();
    return folder.isEmpty() ? QString()
                            : folder + QStringLiteral("/") + name + QStringLiteral(".socket");
}

SingleInstance::Start SingleInstance::Acquire(const QString& file) {
    const QString lockPath = LockPath(name_);
    if (lockPath.isEmpty()) {
        // No folder of the account's own: the station runs, unguarded, and says so.
        std::fprintf(
            stderr, "%s\n",
            Tr("Messages",
               "BrumoTimerQv: 自分専用の実行時フォルダーがありません。二重起動は防げません。")
                .c_str());
        return Start::kFirst;
    }
    lock_ = std::make_unique<QLockFile>(lockPath);
    // A lock whose process is gone is stale at once; QLockFile checks the pid.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(100)) {
        bool notOurs = false;
        if (Ask(file, notOurs)) return Start::kRaised;
        if (notOurs) return Start::kNotOurs;
        // Running but not answering: it is closing (sending what it must,
        // its window gone). Its end is waited for a moment.
        if (!lock_->tryLock(kClosingWaitMs)) return Start::kClosing;
    }
    Listen();
    return Start::kFirst;
}

bool SingleInstance::Ask(const QString& file, bool& notOurs) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(name_));
    if (!socket.waitForConnected(1000)) return false;
    if (PeerUid(socket.socketDescriptor()) != static_cast<long>(::geteuid())) {
        // Not ours: the file's name goes to no one else.
        std::fprintf(
            stderr, "%s\n",
            TextCatalog::Arg(Tr("Messages", "BrumoTimerQv: %1 は別のアカウントのものです。"),
                             SocketPath(name_).toStdString())
                .c_str());
        notOurs = true;
        return false;
    }
    // One line: "open <path>" or "raise" (UTF-8); the answer "shown".
    const QByteArray request =
        file.isEmpty() ? QByteArray("raise\n") : "open " + file.toUtf8() + "\n";
    socket.write(request);
    socket.waitForBytesWritten(1000);
    while (!socket.canReadLine() && socket.waitForReadyRead(1000)) {
    }
    const bool shown = socket.canReadLine() && socket.readLine(64).trimmed() == "shown";
    socket.disconnectFromServer();
    return shown;
}

QString SingleInstance::Said(Start start) {
    switch (start) {
        case Start::kRaised:
            return QString::fromStdString(Tr(
                "Messages",
                "BrumoTimerQv はこのアカウントで動いています。そのウィンドウを前に出しました。"));
        case Start::kClosing:
            return QString::fromStdString(
                Tr("Messages",
                   "BrumoTimerQv "
                   "はこのアカウントでまだ終了中です。少し待ってからもう一度起動してください。"));
        case Start::kFirst:
        case Start::kNotOurs:
            break;
    }
    return QString();
}

void SingleInstance::Closing() {
    if (server_) server_->close();
    server_.reset();
}

void SingleInstance::Listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketPath(name_));  // left by a crashed instance
    server_->listen(SocketPath(name_));
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (PeerUid(s->socketDescriptor()) != static_cast<long>(::geteuid())) {
                s->abort();
                continue;
            }
            // The request is read once its line is complete; a longer one is
            // no request of ours and is dropped.
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (!s->canReadLine()) {
                    if (s->bytesAvailable() > kMaxRequest) s->abort();
                    return;
                }
                const QByteArray line = s->readLine(kMaxRequest).trimmed();
                s->write("shown\n");
                s->flush();
                s->disconnectFromServer();
                // Handled after this handler returned: raising or opening may
                // show a box, whose event loop would delete the socket (the
                // later start has gone) under this handler's feet.
                QTimer::singleShot(0, server_.get(), [this, line] { Handle(line); });
            });
        }
    });
}

void SingleInstance::Handle(const QByteArray& line) {
    if (raise_) raise_();
    if (line.startsWith("open ") && open_) {
        const QString file = QString::fromUtf8(line.mid(5));
        if (!file.isEmpty() && !file.contains(QChar(0))) open_(file);
    }
}

void SingleInstance::OnRaise(std::function<void()> raise) {
    raise_ = std::move(raise);
}

void SingleInstance::OnOpen(std::function<void(const QString&)> open) {
    open_ = std::move(open);
}

}  // namespace brumo
