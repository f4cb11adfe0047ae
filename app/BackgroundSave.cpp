// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackgroundSave.h"

#include <sys/stat.h>

#include "files/CBrumoResultIo.h"
#include "platform/DataFolder.h"
#include "session/ResultFileTexts.h"

namespace brumo {

// Start moves the series into a worker thread, where Write prepares the folder, picks a path and
// saves. The outcome is queued to the context's thread, which clears busy_ and then calls done.
// Start and Wait belong on one thread, as worker_ has no lock.
BackgroundSave::Outcome BackgroundSave::Write(const ResultSet& series, const std::string& folder,
                                              const std::string& name, bool replace) {
    Outcome out;
    if (int e = DataFolder::MakeSure(folder + "/"); e != 0) {
        out.path = folder;
        out.failure = ResultFileTexts::SaveFailure(folder, e);
        return out;
    }
    out.path = ResultFileTexts::FreeName(folder, name, [replace](const std::string& path) {
        struct stat st {};
        // lstat does not follow links, so a link whose target is gone still counts as taken.
        return !replace && lstat(path.c_str(), &st) == 0;
    });
    int32_t code = 0;
    int reason = 0;
    out.ok = CBrumoResultIo::Save(out.path, series, code, &reason);
    if (!out.ok) out.failure = ResultFileTexts::SaveFailure(out.path, code, reason);
    return out;
}

bool BackgroundSave::Start(ResultSet series, std::string folder, std::string name, bool replace,
                           std::function<void(const Outcome&)> done) {
    if (busy_.load()) return false;
    // An ended worker stays joinable until joined, and assigning over a joinable std::thread
    // terminates the program.
    Wait();
    busy_.store(true);
    worker_ = std::thread([this, series = std::move(series), folder = std::move(folder),
                           name = std::move(name), replace, done = std::move(done)] {
        Outcome out = Write(series, folder, name, replace);
        QMetaObject::invokeMethod(
            context_,
            [this, out = std::move(out), done] {
                // Cleared before done runs, so done can start the next write.
                busy_.store(false);
                done(out);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void BackgroundSave::Wait() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace brumo
