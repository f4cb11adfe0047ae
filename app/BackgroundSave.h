// SPDX-License-Identifier: GPL-3.0-or-later
// A series written to its result file off the interface thread (a testing
// day saves each athlete's series as the operator moves on): a free name
// in the folder (made when missing), the file written and synced, and the
// outcome handed back on the thread of `context`. One write at a time;
// the owner waits for it when it goes.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "core/ResultSet.h"

namespace brumo {

class BackgroundSave {
public:
    struct Outcome {
        bool ok = false;
        std::string path;     // the file written (or tried)
        std::string failure;  // the operator's text when it failed
    };

    explicit BackgroundSave(QObject* context) : context_(context) {}
    ~BackgroundSave() { Wait(); }
    BackgroundSave(const BackgroundSave&) = delete;
    BackgroundSave& operator=(const BackgroundSave&) = delete;

    bool Busy() const { return busy_.load(); }
    // Writes `series` as `name` in `folder` (another free name when one is
    // there, unless `replace`: a file written before is written again);
    // `done` runs on the context's thread. False while a write is under
    // way (nothing starts).
    bool Start(ResultSet series, std::string folder, std::string name, bool replace,
               std::function<void(const Outcome&)> done);
    // Until the write under way has ended.
    void Wait();

    // The write itself, on the calling thread.
    static Outcome Write(const ResultSet& series, const std::string& folder,
                         const std::string& name, bool replace);

private:
    QObject* context_;
    std::thread worker_;
    std::atomic<bool> busy_{false};
};

}  // namespace brumo
