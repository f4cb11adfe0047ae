// SPDX-License-Identifier: GPL-3.0-or-later
// One running station per program file and user: a lock named after the
// program file in a folder only the account can enter (its runtime folder),
// and a local socket beside it through which a second start asks the first
// to come to the front; both ends check that the other is the same account.
// A lock left by a crashed instance is stale and taken over. A later start
// with a result file hands the file to the running one, which loads it. A
// later start says what it found: the running station brought to the front,
// or one still closing (waited for a moment, then said).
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
    // kFirst when this process is the one instance; kRaised after the
    // running one brought its window to the front (and took `file`, an
    // absolute path, when one is given); kClosing when one still ends
    // (its window gone) after a moment's wait; kNotOurs for another
    // account's socket.
    enum class Start { kFirst, kRaised, kClosing, kNotOurs };
    Start Acquire(const QString& file = QString());
    // What a later start says on stderr (and, closing, in a box).
    static QString Said(Start start);
    // The window is gone and the process ends: later starts are no longer
    // answered (they wait for the lock instead).
    void Closing();
    // Called (on the UI thread) when a later start asks to be shown.
    void OnRaise(std::function<void()> raise);
    // Called (on the UI thread) with the file a later start hands over.
    void OnOpen(std::function<void(const QString& file)> open);

    // The longest request taken (a path is at most PATH_MAX bytes).
    static constexpr qint64 kMaxRequest = 4096 + 16;
    // How long a later start waits for a station that is closing.
    static constexpr int kClosingWaitMs = 3000;

    // Empty when the account has no folder of its own for them.
    static QString LockPath(const QString& name);
    static QString SocketPath(const QString& name);

private:
    static QString Folder();
    // Asks the running one; true when it answered.
    bool Ask(const QString& file, bool& notOurs);
    void Listen();
    void Handle(const QByteArray& line);

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> raise_;
    std::function<void(const QString&)> open_;
};

}  // namespace brumo
