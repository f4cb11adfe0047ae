// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/AthleteGroups.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/TextCatalog.h"

namespace brumo {
namespace {

// Keeps groups in two tables of the library's database: athlete_groups for the names,
// group_members for pairs of group name and athlete number. Add and Remove hand their statements
// to Write, which runs them in one transaction. Remove and Members ask Known first, so an unknown
// group is an error there, while Add makes it. The library must be open, and Add and Remove clear
// error before they start, because Write takes a text found there as the reason already given.
QString Said(const char* text, const QString& value) {
    return QString::fromStdString(Tr("Messages", text)).arg(value);
}

}  // namespace

bool AthleteGroups::ValidName(const QString& name) {
    // The length is that of the name as given, outer spaces included, in UTF-16 units: 100 pass,
    // 101 do not, and a character beyond the basic plane counts as two.
    if (name.trimmed().isEmpty() || name.size() > 100) return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

bool AthleteGroups::Known(const QString& group, QString& error) const {
    // The false keeps Qt from opening the connection here; opening it is the library's work.
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(QStringLiteral("SELECT 1 FROM athlete_groups WHERE name = ?"));
    q.addBindValue(group);
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
        return false;
    }
    if (q.next()) return true;
    error = Said(BRUMO_TR_NOOP("Messages", "グループ \"%1\" はありません。"), group);
    return false;
}

bool AthleteGroups::Write(const std::function<bool(QSqlQuery&)>& change, QString& error) {
    if (library_.readOnly_) {
        error = library_.Failure(library_.ReadOnlyText());
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(library_.connection_, false);
    // On an SQLite file this takes the write lock at the start, so what the change checks cannot
    // be altered by another station before it writes.
    if (!library_.BeginWrite(db, error)) return false;
    QSqlQuery q(db);
    if (!change(q) || !db.commit()) {
        // A change that refused for its own reason, such as an unknown number, has already filled
        // error; the database's text is used only when it has not.
        if (error.isEmpty()) error = library_.Failure(q.lastError());
        db.rollback();
        return false;
    }
    return true;
}

bool AthleteGroups::Add(const QString& group, const std::vector<uint32_t>& numbers,
                        QString& error) {
    error.clear();
    if (!ValidName(group)) {
        error =
            Said(BRUMO_TR_NOOP("Messages",
                               "グループの名前 \"%1\" は使えません (1..100 文字、制御文字なし)。"),
                 group);
        return false;
    }
    return Write(
        [&](QSqlQuery& q) {
            // The numbers are checked before the first insert, and a refusal rolls back, so one
            // unknown number leaves neither a new group nor a part of its members.
            for (uint32_t n : numbers) {
                q.prepare(QStringLiteral("SELECT 1 FROM athletes WHERE subject_number = ?"));
                q.addBindValue(static_cast<qlonglong>(n));
                if (!q.exec()) return false;
                if (!q.next()) {
                    error =
                        Said(BRUMO_TR_NOOP("Messages", "番号 %1 の選手はライブラリにいません。"),
                             QString::number(n));
                    return false;
                }
            }
            // For a group already there this inserts nothing and its created_at stays. With no
            // numbers the call still makes an empty group.
            q.prepare(
                QStringLiteral("INSERT INTO athlete_groups (name, created_at) SELECT ?, ? "
                               "WHERE NOT EXISTS (SELECT 1 FROM athlete_groups WHERE name = ?)"));
            q.addBindValue(group);
            q.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
            q.addBindValue(group);
            if (!q.exec()) return false;
            for (uint32_t n : numbers) {
                // An athlete already in the group is passed over without an error, and so is a
                // repeated number: for 7, 7 the second finds the row of the first.
                q.prepare(QStringLiteral(
                    "INSERT INTO group_members (group_name, subject_number) SELECT ?, ? WHERE NOT "
                    "EXISTS (SELECT 1 FROM group_members WHERE group_name = ? AND subject_number = "
                    "?)"));
                q.addBindValue(group);
                q.addBindValue(static_cast<qlonglong>(n));
                q.addBindValue(group);
                q.addBindValue(static_cast<qlonglong>(n));
                if (!q.exec()) return false;
            }
            return true;
        },
        error);
}

bool AthleteGroups::Remove(const QString& group, const std::vector<uint32_t>& numbers,
                           QString& error) {
    error.clear();
    if (!Known(group, error)) return false;
    return Write(
        [&](QSqlQuery& q) {
            // A number that is not in the group deletes no row and is no error.
            for (uint32_t n : numbers) {
                q.prepare(QStringLiteral(
                    "DELETE FROM group_members WHERE group_name = ? AND subject_number = ?"));
                q.addBindValue(group);
                q.addBindValue(static_cast<qlonglong>(n));
                if (!q.exec()) return false;
            }
            // Numbers given means only those members go: the group stays even when its last one
            // leaves. Only an empty list reaches the deletes below.
            if (!numbers.empty()) return true;
            // Members are tied to a group by its name, so rows left behind could turn up in a
            // later group of the same name.
            q.prepare(QStringLiteral("DELETE FROM group_members WHERE group_name = ?"));
            q.addBindValue(group);
            if (!q.exec()) return false;
            q.prepare(QStringLiteral("DELETE FROM athlete_groups WHERE name = ?"));
            q.addBindValue(group);
            return q.exec();
        },
        error);
}

// An empty result is either no groups or a failure; error tells them apart. The left joins keep a
// group without members, counted as 0, and a group with three member rows, one of an athlete no
// longer held, counts 2.
std::vector<GroupRow> AthleteGroups::List(QString& error) const {
    error.clear();
    std::vector<GroupRow> rows;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    // Counted as Members lists them: a member row whose athlete the library
    // no longer holds is no member.
    if (!q.exec(
            QStringLiteral("SELECT g.name, COUNT(DISTINCT a.subject_number) FROM athlete_groups g "
                           "LEFT JOIN group_members m ON m.group_name = g.name "
                           "LEFT JOIN athletes a ON a.subject_number = m.subject_number "
                           "GROUP BY g.name ORDER BY g.name"))) {
        error = library_.Failure(q.lastError());
        return rows;
    }
    while (q.next()) rows.push_back({q.value(0).toString(), q.value(1).toInt()});
    return rows;
}

bool AthleteGroups::Members(const QString& group, std::vector<AthleteRow>& members,
                            QString& error) const {
    error.clear();
    members.clear();
    if (!Known(group, error)) return false;
    // The inner join leaves out member rows without an athlete, so an existing group can give true
    // with an empty list.
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(
        QStringLiteral("SELECT a.subject_number, a.name, a.weight_kg, a.reading "
                       "FROM group_members m JOIN athletes a "
                       "ON a.subject_number = m.subject_number "
                       "WHERE m.group_name = ? ORDER BY a.subject_number"));
    q.addBindValue(group);
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
        return false;
    }
    while (q.next()) {
        // Only number, name, weight and reading are filled; seriesCount and lastSeries are not
        // queried here.
        AthleteRow row;
        row.subjectNumber = static_cast<uint32_t>(q.value(0).toLongLong());
        row.name = q.value(1).toString();
        row.weightKg = q.value(2).toDouble();
        row.reading = q.value(3).toString();
        members.push_back(std::move(row));
    }
    return true;
}

}  // namespace brumo
