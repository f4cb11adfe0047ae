// SPDX-License-Identifier: GPL-3.0-or-later
// One running station per program file and user: a lock named after the
// program file in a folder only the account can enter (its runtime folder),
// and a local socket beside it through which a second start asks the first
// to come to the front; both ends check that the other is the same account. A lock left by
// a crashed instance is stale and taken over. A later start with a result
// file hands the file to the running one, which loads it.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace brumo {

class SingleInstance {
public:
    // `name`: the program file's name without path and extension.
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    // True when this process is the one instance; false after asking the
    // running one to raise its window (and to open `file`, an absolute
    // path, when one is given).
    bool Acquire(const QString& file = QString());
    // Called (on the UI thread) when a later start asks to be shown.
    void OnRaise(std::function<void()> raise);
    // Called (on the UI thread) with the file a later start hands over.
    void OnOpen(std::function<void(const QString& file)> open);

    // The longest request taken (a path is at most PATH_MAX bytes).
    static constexpr qint64 kMaxRequest = 4096 + 16;

    // Empty when the account has no folder of its own for them.
    static QString LockPath(const QString& name);
    static QString SocketPath(const QString& name);

private:
    static QString Folder();
    void Handle(const QByteArray& line);

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> raise_;
    std::function<void(const QString&)> open_;
};

}  // namespace brumo
