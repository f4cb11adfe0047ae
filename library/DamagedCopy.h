// SPDX-License-Identifier: GPL-3.0-or-later
// A station's local copy of a club's library that SQLite can no longer
// read: "not a database", "corrupt", or a failed quick_check — never a
// busy, locked or forbidden file, which are not damage. Such a copy is set
// aside beside itself (never deleted) so that a new one can take its place
// and the club's server still gets every series.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace brumo {

class DamagedCopy {
public:
    static bool IsDamaged(const QString& path);
    // Renames the file (and its -wal and -shm files) to
    // "<name>-damaged-<date>-<time>.sqlite" beside it; `keptAs` is the new
    // name.
    static bool SetAside(const QString& path, QString& keptAs, QString& error);
    // The result files of what a copy set aside still had to send: its
    // outbox's series as far as they can be read, else every series it
    // names; none when nothing can be read.
    static std::vector<std::string> WaitingFiles(const QString& keptAs);
};

}  // namespace brumo
