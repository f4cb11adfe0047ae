// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/TestingSessions.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "library/AthleteGroups.h"
#include "platform/TextCatalog.h"
#include "settings/MeasurementSettings.h"

namespace brumo {
namespace {

// Stores testing sessions as rows of testing_sessions and finds the series measured in them. Start
// checks a new session, gives it an id and inserts it; List puts stored rows through the same
// Holdable limits, so a damaged row is reported instead of used. Lists of athletes are kept as
// comma-separated text, written by NumbersText and parsed by NumbersOf. SetAbsent rewrites one
// such list, while Series selects the measured rows and Read loads their contents in the same
// order. The queries run on the connection of the library the object was made with.
QString NumbersText(const std::vector<uint32_t>& numbers) {
    QStringList parts;
    for (uint32_t n : numbers) parts << QString::number(n);
    // An empty text, not a null one (which binds as SQL NULL).
    return numbers.empty() ? QStringLiteral("") : parts.join(u',');
}

// The numbers of a stored list, each 1.. digits only; false for anything
// else or more than a session may hold (read no further).
bool NumbersOf(const QString& text, std::vector<uint32_t>& numbers) {
    numbers.clear();
    if (text.isEmpty()) return true;
    // Each number and its comma take at least two characters.
    if (text.size() > static_cast<qsizetype>(TestingSessions::kMaxAthletes) * 11) return false;
    for (const QString& part : text.split(u',')) {
        // Ten digits are enough for the largest 32-bit number, 4294967295, and too few to overflow
        // the 64-bit conversion below.
        bool digits = !part.isEmpty() && part.size() <= 10;
        // Only ASCII digits pass, so "+5" and " 5" are refused although toULongLong would accept
        // them.
        for (const QChar c : part) digits = digits && c >= u'0' && c <= u'9';
        // Zero stands for every malformed part, so one range test refuses them all: in "12,,7" the
        // empty middle part becomes 0 and the list fails.
        const qulonglong n = digits ? part.toULongLong() : 0;
        if (n < 1 || n > 0xFFFFFFFFull || numbers.size() >= TestingSessions::kMaxAthletes)
            return false;
        numbers.push_back(static_cast<uint32_t>(n));
    }
    return true;
}

bool OneLine(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

// An id as a line can show it: control characters as '?', at most kMaxId.
QString Shown(const QString& id) {
    // The cut comes first, and each replacement is one character for one, so the result stays
    // within kMaxId.
    QString shown = id.left(TestingSessions::kMaxId);
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control) c = u'?';
    }
    return shown;
}

}  // namespace

// Start asks this before writing and List after reading, so both keep to the same limits. The
// first limit broken fills `why`; on true it is left untouched. Whether exactly one of group and
// numbers is given is not tested here but in Start.
bool TestingSessions::Holdable(const TestingSession& session, QString& why) {
    auto refuse = [&](const char* text) {
        why = QString::fromStdString(Tr("Messages", text));
        return false;
    };
    if (session.numbers.size() > kMaxAthletes || session.absent.size() > kMaxAthletes) {
        return refuse(BRUMO_TR_NOOP("Messages", "選手が多すぎます (500 人まで)。"));
    }
    // size() counts UTF-16 units, so a character outside the basic plane, such as many emoji,
    // counts as two.
    if (session.notes.size() > kMaxNotes)
        return refuse(BRUMO_TR_NOOP("Messages", "メモが長すぎます (2000 文字まで)。"));
    if (session.seriesSize < 1 || session.seriesSize > kJumpsPerSetBound) {
        return refuse(BRUMO_TR_NOOP("Messages", "跳躍数が範囲外です (1..10000)。"));
    }
    // An empty id or group passes, but the day must be a real date: 2024-02-30 is refused.
    if (session.id.size() > kMaxId || !OneLine(session.id) || session.group.size() > kMaxGroup ||
        !OneLine(session.group) || !QDate::fromString(session.day, Qt::ISODate).isValid()) {
        return refuse(BRUMO_TR_NOOP("Messages", "識別子、グループ名か日付が正しくありません。"));
    }
    return true;
}

bool TestingSessions::Start(TestingSession& session, QString& error) {
    error.clear();
    const bool grouped = !session.group.isEmpty();
    // The two sides are equal when both a group and numbers are given (true, true) and when
    // neither is (false, false), so exactly one of them gets through.
    if (grouped == !session.numbers.empty() ||
        !QDate::fromString(session.day, Qt::ISODate).isValid() || session.seriesSize == 0) {
        error = QString::fromStdString(
            Tr("Messages",
               "テストの日付、グループか番号の一覧のどちらか一方、1 回以上の跳躍数が必要です。"));
        return false;
    }
    // Replaces whatever id the caller passed, so that Holdable does not judge an old one.
    // session.id names a stored session only once Start has returned true.
    session.id = QStringLiteral("-");  // given below
    if (!Holdable(session, error)) return false;
    AthleteGroups groups(library_);
    if (grouped) {
        std::vector<AthleteRow> members;
        // Only success matters here. The members are dropped because the row keeps the group's
        // name, and the roster is read from the group when it is needed.
        if (!groups.Members(session.group, members, error)) return false;
    }
    for (uint32_t n : session.numbers) {
        AthleteRow row;
        uint32_t next = 0;
        // Each typed number must be known before the insert, so one unknown athlete leaves no
        // session behind.
        if (!library_.Athlete(n, row, next)) {
            error = QString::fromStdString(Tr("Messages", "番号 %1 の選手はライブラリにいません。"))
                        .arg(n);
            return false;
        }
    }
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The false keeps Qt from opening the connection by itself if it is closed; the query then
    // fails and reports it.
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(
        QStringLiteral("INSERT INTO testing_sessions (id, day, group_name, numbers, kind, "
                       "series_size, notes) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(session.id);
    q.addBindValue(session.day);
    q.addBindValue(grouped ? session.group : QStringLiteral(""));
    q.addBindValue(NumbersText(session.numbers));
    const std::string_view code = JumpTypes::Code(session.type);
    // A string_view need not end in a zero byte, so its length is passed along.
    q.addBindValue(QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    q.addBindValue(static_cast<qlonglong>(session.seriesSize));
    q.addBindValue(session.notes.isNull() ? QStringLiteral("") : session.notes);
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
        return false;
    }
    return true;
}

std::vector<TestingSession> TestingSessions::List(QString& error, QStringList* refused) const {
    error.clear();
    std::vector<TestingSession> sessions;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    // ISO days sort as text in date order, newest first here. The id settles ties, which keeps the
    // order of one day's sessions the same from call to call.
    if (!q.exec(
            QStringLiteral("SELECT id, day, group_name, numbers, kind, series_size, notes, absent "
                           "FROM testing_sessions ORDER BY day DESC, id"))) {
        error = library_.Failure(q.lastError());
        return sessions;
    }
    while (q.next()) {
        TestingSession s;
        s.id = q.value(0).toString();
        s.day = q.value(1).toString();
        s.group = q.value(2).toString();
        const bool listed = NumbersOf(q.value(3).toString(), s.numbers);
        // A kind that Parse does not know is read as kCmj and does not refuse the session.
        s.type = JumpTypes::Parse(q.value(4).toString().toStdString()).value_or(JumpType::kCmj);
        const qlonglong size = q.value(5).toLongLong();
        // The range is tested before narrowing to 32 bits, where 4294967297 would turn into a
        // plausible 1. The 0 stored instead makes Holdable refuse the row.
        s.seriesSize = size >= 1 && size <= kJumpsPerSetBound ? static_cast<uint32_t>(size) : 0;
        s.notes = q.value(6).toString();
        const bool absent = NumbersOf(q.value(7).toString(), s.absent);
        QString why;
        if (!listed || !absent) {
            why = QString::fromStdString(
                Tr("Messages", "番号の一覧が正しくないか、選手が多すぎます (500 人まで)。"));
        }
        // A reason found while parsing the lists skips Holdable, which could overwrite it. The
        // session is moved away only when accepted, so its id is still there for the refusal text.
        if (why.isEmpty() && Holdable(s, why)) {
            sessions.push_back(std::move(s));
        } else if (refused != nullptr) {
            refused->append(
                QString::fromStdString(Tr("Messages", "テストのセッション %1 を読みません: %2"))
                    .arg(Shown(s.id), why));
        }
    }
    return sessions;
}

bool TestingSessions::SetAbsent(const QString& id, uint32_t subject, bool absent, QString& error) {
    error.clear();
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(QStringLiteral("SELECT absent FROM testing_sessions WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
        return false;
    }
    // Checked here because an UPDATE that matches no row succeeds in SQL, and an unknown session
    // would pass unnoticed.
    if (!q.next()) {
        error = QString::fromStdString(Tr("Cli", "テストのセッション %1 はありません。")).arg(id);
        return false;
    }
    std::vector<uint32_t> numbers;
    NumbersOf(q.value(0).toString(), numbers);  // a damaged list starts anew
    // Removing the number before adding it keeps it from appearing twice when the same call is
    // repeated. With "4,9" stored, marking 4 absent gives "9,4", and marking it present gives "9".
    std::erase(numbers, subject);
    if (absent) numbers.push_back(subject);
    q.prepare(QStringLiteral("UPDATE testing_sessions SET absent = ? WHERE id = ?"));
    q.addBindValue(NumbersText(numbers));
    q.addBindValue(id);
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
        return false;
    }
    return true;
}

// Rows marked as conflicts are left out. The order by start time is what places walk-ins on the
// leaderboard by their first jump, with the id settling equal times.
std::vector<SessionSeries> TestingSessions::Series(const QString& id, QString& error) const {
    error.clear();
    std::vector<SessionSeries> series;
    QSqlQuery q(QSqlDatabase::database(library_.connection_, false));
    q.prepare(
        QStringLiteral("SELECT subject_number, id, started_at, trial FROM series "
                       "WHERE session_id = ? AND conflict = 0 ORDER BY started_at, id"));
    q.addBindValue(id);
    if (!q.exec()) {
        error = library_.Failure(q.lastError());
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
    // When Series fails it returns nothing, so the loop is skipped and the caller gets an empty
    // list with the error set.
    for (const SessionSeries& s : Series(id, error)) {
        ReadSeries r;
        SeriesTerms terms;
        QString file;
        // One unreadable series fails the whole session, so a partial set is not mistaken for a
        // complete one.
        if (!library_.Read(s.key, r.series, terms, file, error)) return {};
        // The source is the file name without its folders, "a/b/c.csv" giving "c.csv", or the
        // start time when the series has no file.
        r.source = file.isEmpty() ? s.startedAt : file.section(u'/', -1);
        all.push_back(std::move(r));
    }
    return all;
}

}  // namespace brumo
