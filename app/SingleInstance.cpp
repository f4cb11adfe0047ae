// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace brumo {
namespace {

QString ServerName(const QString& name) {
    return QStringLiteral("BrumoTimerQv-%1-%2").arg(name).arg(static_cast<qulonglong>(getuid()));
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) : name_(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockPath(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/") + name + QStringLiteral(".lock");
}

bool SingleInstance::Acquire(const QString& file) {
    lock_ = std::make_unique<QLockFile>(LockPath(name_));
    // A lock whose process is gone is stale at once; QLockFile checks the pid.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(100)) {
        QLocalSocket socket;
        socket.connectToServer(ServerName(name_));
        if (socket.waitForConnected(1000)) {
            // One line: "open <path>" or "raise" (UTF-8).
            const QByteArray request =
                file.isEmpty() ? QByteArray("raise\n") : "open " + file.toUtf8() + "\n";
            socket.write(request);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        return false;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(ServerName(name_));  // left by a crashed instance
    server_->listen(ServerName(name_));
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // The request is read once its line is complete; a longer one is
            // no request of ours and is dropped.
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (!s->canReadLine()) {
                    if (s->bytesAvailable() > kMaxRequest) s->abort();
                    return;
                }
                const QByteArray line = s->readLine(kMaxRequest).trimmed();
                if (raise_) raise_();
                if (line.startsWith("open ") && open_) {
                    const QString file = QString::fromUtf8(line.mid(5));
                    if (!file.isEmpty() && !file.contains(QChar(0))) open_(file);
                }
                s->disconnectFromServer();
            });
        }
    });
    return true;
}

void SingleInstance::OnRaise(std::function<void()> raise) {
    raise_ = std::move(raise);
}

void SingleInstance::OnOpen(std::function<void(const QString&)> open) {
    open_ = std::move(open);
}

}  // namespace brumo
