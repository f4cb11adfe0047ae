// SPDX-License-Identifier: GPL-3.0-or-later
// The files SQLite keeps beside a library in WAL mode ("-wal", "-shm"),
// checked before the library is opened for use:
// - a "-wal" that no open connection owns is what a crash left, to be
//   replayed into the library at its next open. It must be this library's:
//   one of another library (copied beside it, or left when the library file
//   was replaced) would be written into it and ruin it. It is taken only
//   when the library read with it is sound and still the same library.
// - a "-wal" or "-shm" made while the library could only be read keeps
//   that file's mode, and every later write would fail on it.
#pragma once

#include <QString>

namespace brumo {

class SqliteSidecars {
public:
    // The library's own name kept in its library_info table.
    static constexpr const char* kIdKey = "library_id";

    // Gives the account's "-wal" and "-shm" of `path` back their write
    // permission when the library itself may be written.
    static void RepairModes(const QString& path);
    // False with the operator's text when a "-wal" beside `path` that no
    // connection owns does not belong to the library; nothing is changed.
    static bool CheckLeftoverWal(const QString& path, QString& why);

private:
    static bool InUse(const QString& path);
};

}  // namespace brumo
