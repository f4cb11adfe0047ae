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
    // The same, false with the operator's text ("could not write" and why).
    static bool Write(const std::string& target, std::string_view bytes, std::string& failure);
    // The one way a new copy is made: a new empty file beside `target` (the
    // same file system, so the rename is atomic), hidden and named after it
    // (".<name>.XXXXXX"), open for reading and writing; its descriptor, or
    // -1 with errno's value in `error`. Private (0600) unless `usersMode`:
    // then the mode a new file of the user's gets.
    static int Begin(const std::string& target, std::string& temporary, int& error,
                     bool usersMode);
    // Moves the written and synced `temporary` over `target` and syncs the
    // folder. `renamed`: it stands under the target's name now; a failed
    // rename removes it. False with errno's value in `error` when either
    // step failed (a folder that could not be synced is said, not ignored).
    static bool Install(const std::string& temporary, const std::string& target, int& error,
                        bool& renamed);
    // For writers that want a path: Begin, closed at once. Commit or
    // Discard it afterwards.
    static bool Reserve(const std::string& target, std::string& temporary, int& error);
    // Syncs `temporary` and moves it over `target`; removes it on failure.
    static bool Commit(const std::string& temporary, const std::string& target, int& error);
    static void Discard(const std::string& temporary);
    // A new entry (or a rename) in `folder` is durable only once the folder
    // is: its fsync; errno's value, or 0.
    static int SyncFolder(const std::string& folder);
};

}  // namespace brumo
