// SPDX-License-Identifier: GPL-3.0-or-later
// One running station per program file and user: a lock named after the
// program file in the user's runtime folder, and a local socket through
// which a second start asks the first to come to the front. A lock left by
// a crashed instance is stale and taken over.
#pragma once

#include <QLockFile>
#include <QLocalServer>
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
    // running one to raise its window.
    bool Acquire();
    // Called (on the UI thread) when a later start asks to be shown.
    void OnRaise(std::function<void()> raise);

    static QString LockPath(const QString& name);

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> raise_;
};

}  // namespace brumo
