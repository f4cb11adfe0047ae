// SPDX-License-Identifier: GPL-3.0-or-later
// The files SQLite keeps beside a library in WAL mode ("-wal", "-shm"),
// checked before the library is opened for use:
// - a "-wal" that no open connection owns is what a crash left, to be
//   replayed into the library at its next open. It must be this library's:
//   one of another library (copied beside it, or left when the library file
//   was replaced) would be written into it and ruin it. The ledger beside
//   the library (WalLedger) says whose it is; a library whose stations kept
//   no ledger yet takes it only when the library read with it is sound and
//   still the same library.
// - a "-wal" or "-shm" made while the library could only be read keeps
//   that file's mode, and every later write would fail on it.
//
// Nothing here may run while this process has the library open: closing a
// descriptor of the "-shm" would drop the locks SQLite holds on it.
#pragma once

#include <QString>
#include <compare>
#include <optional>

#include "library/WalLedger.h"

namespace brumo {

class SqliteSidecars {
public:
    // The library's own name kept in its library_info table.
    static constexpr const char* kIdKey = "library_id";

    // Gives the account's "-wal" and "-shm" of `path` back their write
    // permission when the library itself may be written.
    static void RepairModes(const QString& path);
    enum class Leftover { kNone, kOwn, kForeign };
    // What the "-wal" beside `path` is: none (or one a live connection of
    // another process owns), the library's own left by a crash, or foreign.
    static Leftover Judge(const QString& path, const WalLedger& ledger);
    // Moves a foreign "-wal" out of SQLite's way, beside the library under
    // a name of its own (`movedTo`); false with errno's reason.
    static bool SetAside(const QString& path, QString& movedTo, QString& why);
    // The operator's text for a foreign "-wal": refused (nothing changed)
    // or set aside as `movedTo`.
    static QString Said(const QString& path, const QString& movedTo = QString());
    // Whether a connection of another process has the library open.
    static bool InUse(const QString& path);

    // This process's open libraries, by file: the checks above are never
    // run on one of them.
    struct FileKey {
        unsigned long long device = 0, inode = 0;
        auto operator<=>(const FileKey&) const = default;
    };
    static bool OpenHere(const QString& path);
    static std::optional<FileKey> Opened(const QString& path);
    static void Closed(const FileKey& key);

private:
    // A library whose stations kept no ledger: its own log leaves it sound
    // and the same library.
    static bool SoundWithLog(const QString& path);
};

}  // namespace brumo
