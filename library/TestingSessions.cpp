// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/TestingSessions.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "library/AthleteGroups.h"
#include "platform/TextCatalog.h"

namespace brumo {
namespace {

QString NumbersText(const std::vector<uint32_t>& numbers) {
    QStringList parts;
    for (uint32_t n : numbers) parts << QString::number(n);
    // An empty text, not a null one (which binds as SQL NULL).
    return numbers.empty() ? QStringLiteral("") : parts.join(u',');
}

std::vector<uint32_t> NumbersOf(const QString& text) {
    std::vector<uint32_t> numbers;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) numbers.push_back(part.toUInt());
    return numbers;
}

}  // namespace

bool TestingSessions::Start(TestingSession& session, QString& error) {
    error.clear();
    const bool grouped = !session.group.isEmpty();
    if (grouped == !session.numbers.empty() ||
        !QDate::fromString(session.day, Qt::ISODate).isValid() || session.seriesSize == 0) {
        error = QString::fromStdString(Tr(
            "Messages", "テストの日付、グループか番号の一覧のどちらか一方、1 回以上の跳躍数が必要です。"));
        return false;
    }
    AthleteGroups groups(library_);
    if (grouped) {
        std::vector<AthleteRow> members;
        if (!groups.Members(session.group, members, error)) return false;
    }
    for (uint32_t n : session.numbers) {
        AthleteRow row;
        uint32_t next = 0;
        if (!library_.Athlete(n, row, next)) {
            error = QString::fromStdString(Tr("Messages", "番号 %1 の選手はライブラリにいません。"))
                        .arg(n);
            return false;
        }
    }
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(QStringLiteral("INSERT INTO testing_sessions (id, day, group_name, numbers, kind, "
                             "series_size, notes) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(session.id);
    q.addBindValue(session.day);
    q.addBindValue(grouped ? session.group : QStringLiteral(""));
    q.addBindValue(NumbersText(session.numbers));
    const std::string_view code = JumpTypes::Code(session.type);
    q.addBindValue(QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    q.addBindValue(static_cast<qlonglong>(session.seriesSize));
    q.addBindValue(session.notes.isNull() ? QStringLiteral("") : session.notes);
    if (!q.exec()) {
        error = library_.Failure(q.lastError().text());
        return false;
    }
    return true;
}

std::vector<TestingSession> TestingSessions::List(QString& error) const {
    error.clear();
    std::vector<TestingSession> sessions;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    if (!q.exec(QStringLiteral("SELECT id, day, group_name, numbers, kind, series_size, notes, absent "
                               "FROM testing_sessions ORDER BY day DESC, id"))) {
        error = library_.Failure(q.lastError().text());
        return sessions;
    }
    while (q.next()) {
        TestingSession s;
        s.id = q.value(0).toString();
        s.day = q.value(1).toString();
        s.group = q.value(2).toString();
        s.numbers = NumbersOf(q.value(3).toString());
        s.type = JumpTypes::Parse(q.value(4).toString().toStdString()).value_or(JumpType::kCmj);
        s.seriesSize = static_cast<uint32_t>(q.value(5).toLongLong());
        s.notes = q.value(6).toString();
        s.absent = NumbersOf(q.value(7).toString());
        sessions.push_back(std::move(s));
    }
    return sessions;
}

bool TestingSessions::SetAbsent(const QString& id, uint32_t subject, bool absent, QString& error) {
    error.clear();
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(QStringLiteral("SELECT absent FROM testing_sessions WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        error = library_.Failure(q.lastError().text());
        return false;
    }
    if (!q.next()) {
        error = QString::fromStdString(Tr("Cli", "テストのセッション %1 はありません。")).arg(id);
        return false;
    }
    std::vector<uint32_t> numbers = NumbersOf(q.value(0).toString());
    std::erase(numbers, subject);
    if (absent) numbers.push_back(subject);
    q.prepare(QStringLiteral("UPDATE testing_sessions SET absent = ? WHERE id = ?"));
    q.addBindValue(NumbersText(numbers));
    q.addBindValue(id);
    if (!q.exec()) {
        error = library_.Failure(q.lastError().text());
        return false;
    }
    return true;
}

std::vector<SessionSeries> TestingSessions::Series(const QString& id, QString& error) const {
    error.clear();
    std::vector<SessionSeries> series;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(QStringLiteral("SELECT subject_number, id, started_at, trial FROM series "
                             "WHERE session_id = ? AND conflict = 0 ORDER BY started_at, id"));
    q.addBindValue(id);
    if (!q.exec()) {
        error = library_.Failure(q.lastError().text());
        return series;
    }
    while (q.next()) {
        series.push_back({static_cast<uint32_t>(q.value(0).toLongLong()), q.value(1).toString(),
                          q.value(2).toString(), static_cast<uint32_t>(q.value(3).toLongLong())});
    }
    return series;
}

QString TestingSession::Listed() const {
    if (!group.isEmpty()) return group;
    QStringList parts;
    for (uint32_t n : numbers) parts << QString::number(n);
    return parts.join(u',');
}

std::vector<TestingSessions::ReadSeries> TestingSessions::Read(const QString& id,
                                                             QString& error) const {
    std::vector<ReadSeries> all;
    for (const SessionSeries& s : Series(id, error)) {
        ReadSeries r;
        SeriesTerms terms;
        QString file;
        if (!library_.Read(s.key, r.series, terms, file, error)) return {};
        r.source = file.isEmpty() ? s.startedAt : file.section(u'/', -1);
        all.push_back(std::move(r));
    }
    return all;
}

}  // namespace brumo
