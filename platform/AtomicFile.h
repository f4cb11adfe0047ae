// SPDX-License-Identifier: GPL-3.0-or-later
// A file that appears whole under its name or not at all: written beside
// its target under a temporary name, synced, then renamed over the target
// and the folder synced. On any failure the temporary file is removed and
// what stood under the target's name is left as it was, so a full disk or a
// cut power never leaves half a report or half a spreadsheet behind.
#pragma once

#include <string>
#include <string_view>

namespace brumo {

class AtomicFile {
public:
    // `bytes` as the whole of `target`; false with errno's value in `error`.
    static bool Write(const std::string& target, std::string_view bytes, int& error);
    // For writers that want a path: a new empty file beside `target`, its
    // name in `temporary`. Commit or Discard it afterwards.
    static bool Reserve(const std::string& target, std::string& temporary, int& error);
    // Syncs `temporary` and moves it over `target`; removes it on failure.
    static bool Commit(const std::string& temporary, const std::string& target, int& error);
    static void Discard(const std::string& temporary);
    // A new entry (or a rename) in `folder` is durable only once the folder
    // is: its fsync; errno's value, or 0.
    static int SyncFolder(const std::string& folder);
};

}  // namespace brumo
