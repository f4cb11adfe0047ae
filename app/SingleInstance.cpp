// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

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

bool SingleInstance::Acquire() {
    lock_ = std::make_unique<QLockFile>(LockPath(name_));
    // A lock whose process is gone is stale at once; QLockFile checks the pid.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(100)) {
        QLocalSocket socket;
        socket.connectToServer(ServerName(name_));
        if (socket.waitForConnected(1000)) {
            socket.write("raise\n");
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
            if (raise_) raise_();
        }
    });
    return true;
}

void SingleInstance::OnRaise(std::function<void()> raise) { raise_ = std::move(raise); }

}  // namespace brumo
