// SPDX-License-Identifier: GPL-3.0-or-later
// What ties a SQLite library's "-wal" to the library. SQLite itself does not:
// a "-wal" left beside a file is replayed into whatever file has that name,
// so another library's log, or the log of a file since replaced, would be
// written into this one. The station keeps, in a small file of its own
// beside the library ("<library>.wal-ledger"), the library's own id (the
// application id in the file's header, readable before SQLite opens it) with
// the salt pair of each "-wal" a station starts. A leftover "-wal" is the
// library's own when its salts stand there under the header's id.
//
// The ledger's lock (flock on the ledger) is held while a station checks a
// leftover log, starts a new one and writes its salts down, so no two
// stations start logs at once.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace brumo {

struct WalSalts {
    uint32_t first = 0, second = 0;
    bool operator==(const WalSalts&) const = default;
};

class WalLedger {
public:
    // The ledger of `library` (the library's path), not yet opened.
    explicit WalLedger(const QString& library);
    ~WalLedger();
    WalLedger(const WalLedger&) = delete;
    WalLedger& operator=(const WalLedger&) = delete;

    static QString PathOf(const QString& library);
    // The library's id in its file's header (0: none given yet); none when
    // the file cannot be read or is too short.
    static std::optional<uint32_t> HeaderId(const QString& library);
    // The salts of the "-wal" beside `library`; none when there is no log
    // with a header (absent, empty, or not a log).
    static std::optional<WalSalts> LogSalts(const QString& library);

    // Opens the ledger (made when missing, with the library's mode) and
    // takes its lock, waiting at most `waitMs`; false with errno's value.
    bool Lock(int waitMs, int& reason);
    // Whether the ledger names the log `salts` as library `id`'s.
    bool Holds(uint32_t id, const WalSalts& salts) const;
    // Whether the ledger names any log at all (a library last used by a
    // station before ledgers were kept has none).
    bool Empty() const;
    // Writes the log down as library `id`'s and syncs it; with `alone`
    // (no log to protect) older lines are dropped first.
    bool Add(uint32_t id, const WalSalts& salts, bool alone);

private:
    struct Line {
        uint32_t id;
        WalSalts salts;
    };
    std::vector<Line> Lines() const;

    QString library_;
    int fd_ = -1;
};

}  // namespace brumo
