// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryLog.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <optional>

#include "platform/ErrorNumberText.h"

namespace brumo {
namespace {

// The first column of `sql`'s first row (an empty variant when there is none).
bool Run(QSqlDatabase& db, const QString& sql, QVariant& value, QString& why) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        why = q.lastError().text();
        return false;
    }
    value = q.next() ? q.value(0) : QVariant();
    q.finish();
    return true;
}

}  // namespace

bool LibraryLog::Start(QSqlDatabase& db, const QString& path, WalLedger& ledger, const Terms& terms,
                       QString& why) {
    QVariant value;
    if (!Run(db, QStringLiteral("PRAGMA application_id"), value, why)) return false;
    uint32_t id = static_cast<uint32_t>(value.toLongLong());
    if ((id == 0 || terms.fresh) && terms.alone) {
        // Outside any log, straight into the file: no log of the old id is
        // left to be judged by the new one. Not while anyone else reads.
        const bool direct =
            terms.made ||
            (Run(db, QStringLiteral("PRAGMA journal_mode=DELETE"), value, why) &&
             value.toString().compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0);
        if (direct) {
            uint32_t fresh = 0;
            while (fresh == 0) fresh = QRandomGenerator::system()->generate();
            if (!Run(db,
                     QStringLiteral("PRAGMA application_id = %1").arg(static_cast<int32_t>(fresh)),
                     value, why)) {
                return false;
            }
            id = fresh;
        }
    }
    if (!Run(db, QStringLiteral("PRAGMA journal_mode=WAL"), value, why) ||
        !Run(db, QStringLiteral("PRAGMA synchronous=FULL"), value, why) ||
        !Run(db, QStringLiteral("PRAGMA wal_autocheckpoint=0"), value, why)) {
        return false;
    }
    // A log with nothing in it yet has no salts: the marker begins it.
    if (!WalLedger::LogSalts(path)) {
        if (!Run(db, QStringLiteral("PRAGMA user_version"), value, why)) return false;
        const qlonglong next = (value.toLongLong() + 1) & 0x7fffffff;
        if (!Run(db, QStringLiteral("PRAGMA user_version = %1").arg(next), value, why))
            return false;
    }
    const std::optional<WalSalts> salts = WalLedger::LogSalts(path);
    if (!salts) {
        why = QString::fromStdString(ErrorNumberText::Reason(ENOENT)) + QStringLiteral(" (") +
              path + QStringLiteral("-wal)");
        return false;
    }
    if (ledger.Holds(id, *salts)) return true;
    if (!ledger.Add(id, *salts, terms.alone)) {
        why = QString::fromStdString(ErrorNumberText::Reason(errno)) + QStringLiteral(" (") +
              WalLedger::PathOf(path) + QStringLiteral(")");
        return false;
    }
    return true;
}

}  // namespace brumo
