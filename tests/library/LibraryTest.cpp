// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/AthleteGroups.h"
#include "library/AthleteLibrary.h"
#include "library/LibrarySchema.h"
#include "library/DropProfiles.h"
#include "library/EccentricUtilisation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <thread>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/CBrumoResultIo.h"
#include "library/LibraryImport.h"
#include "library/SessionDay.h"
#include "library/TestingSessions.h"
#include "library/LibrarySync.h"
#include "library/NameSearch.h"
#include "library/SeriesKey.h"
#include "library/StationLibrary.h"
#include "library/ServerAddress.h"
#include "platform/Cp932.h"
#include "platform/ErrorNumberText.h"
#include "platform/TextCatalog.h"
#include "tests/support/TempDir.h"
#include "library/LibraryUpkeep.h"
#include "library/LibraryOutbox.h"

namespace brumo {
namespace {

ResultSet Series(uint32_t subject, uint8_t day, std::vector<uint32_t> instants,
                 const char* name = "山田 太郎") {
    ResultSet s;
    s.startTime = {26, 12, day, 9, 30, 0};
    s.subjectNumber = subject;
    s.subjectName = Cp932::Bytes(name);
    s.subjectWeightKg = 61.5f;
    s.trialNumber = 1;
    s.instants = std::move(instants);
    return s;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Backend { kSqlite, kPostgres };

// The server the PostgreSQL cases use: BRUMO_TEST_POSTGRES, a URI of a
// database its user may create databases from (.ci/run starts a throwaway
// server and names it). Each case gets a database of its own.
class ServerDatabases {
public:
    static const char* Admin() { return std::getenv("BRUMO_TEST_POSTGRES"); }
    // Runs `sql` on `database` (the admin one when empty).
    static bool Run(const QString& sql, const QString& database = QString()) {
        ServerAddress admin;
        QString error;
        if (!ServerAddress::Parse(QString::fromLocal8Bit(Admin()), admin, error)) return false;
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
            (database.isEmpty() ? admin : admin.WithDatabase(database)).ApplyTo(db);
            ok = db.open() && QSqlQuery(db).exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        return ok;
    }
    static QString Fresh() {
        static int counter = 0;
        const QString name = QStringLiteral("brumo_t%1_%2").arg(::getpid()).arg(++counter);
        if (!Run(QStringLiteral("CREATE DATABASE ") + name)) return QString();
        return name;
    }
    static QString Location(const QString& database) {
        ServerAddress admin;
        QString error;
        ServerAddress::Parse(QString::fromLocal8Bit(Admin()), admin, error);
        return admin.WithDatabase(database).Text();
    }
};

// The same cases on the embedded file and on a server.
class Library : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::kSqlite) return;
        if (ServerDatabases::Admin() == nullptr) {
            GTEST_SKIP() << "PostgreSQL cases skipped: BRUMO_TEST_POSTGRES names no server "
                            "(.ci/run starts one)";
        }
        database = ServerDatabases::Fresh();
        ASSERT_FALSE(database.isEmpty()) << "cannot make a database on " << ServerDatabases::Admin();
        // A club's library is set up by its owner before any station uses it.
        SetUpServer();
    }
    // The owner's set-up of this case's server: refused by a station until
    // then (`said` holds what the station says).
    void SetUpServer(const char* said = nullptr) {
        QString error;
        if (said != nullptr) {
            EXPECT_FALSE(library.Open(Location(), error));
            EXPECT_NE(error.indexOf(QString::fromUtf8(said)), -1) << error.toStdString();
        }
        int folded = 0;
        QString name;
        ASSERT_TRUE(LibrarySchema::SetUpServer(Location(), folded, name, error)) << error.toStdString();
        EXPECT_EQ(name, database);
    }
    void TearDown() override {
        library.Close();
        if (!database.isEmpty()) {
            ServerDatabases::Run(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
        }
    }
    QString Path() const { return QString::fromStdString(dir.Join("library.sqlite")); }
    // Where this case's library is: the file, or the server's database.
    QString Location() const {
        return database.isEmpty() ? Path() : ServerDatabases::Location(database);
    }
    void Open() {
        QString error;
        ASSERT_TRUE(library.Open(Location(), error)) << error.toStdString();
    }
    AthleteLibrary::Recorded Record(const ResultSet& s, const char* file = "a.csv") {
        return RecordInto(library, s, file);
    }
    static AthleteLibrary::Recorded RecordInto(AthleteLibrary& into, const ResultSet& s,
                                               const char* file = "a.csv") {
        AthleteLibrary::Recorded outcome{};
        QString error;
        EXPECT_TRUE(into.Record(s, SeriesTerms{5, 200}, QString::fromLatin1(file), outcome, error))
            << error.toStdString();
        return outcome;
    }
    // Runs `sql` on this case's library beside the library's own connection.
    bool Raw(const QString& sql) {
        if (!database.isEmpty()) return ServerDatabases::Run(sql, database);
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(Path());
            ok = db.open();
            if (ok) ok = QSqlQuery(db).exec(sql);  // finished before the checkpoint
            if (ok) ok = QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return ok;
    }

    test::TempDir dir;
    QString database;
    AthleteLibrary library;
};

INSTANTIATE_TEST_SUITE_P(Backends, Library,
                         ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
                         });

class LibraryFile : public ::testing::Test {
protected:
    QString Path() const { return QString::fromStdString(dir.Join("library.sqlite")); }
    void Open() {
        QString error;
        ASSERT_TRUE(library.Open(Path(), error)) << error.toStdString();
    }
    void Record(const ResultSet& s) {
        AthleteLibrary::Recorded outcome{};
        QString error;
        ASSERT_TRUE(library.Record(s, SeriesTerms{5, 200}, QString(), outcome, error)) << error.toStdString();
    }

    test::TempDir dir;
    AthleteLibrary library;
};

// A series is counted once, however often it is recorded (saved, loaded and
// saved again under another name), and the history's heights are the
// station's own numbers for its instants.
TEST_P(Library, ASeriesIsCountedOnceAndItsHistoryIsTheStationsArithmetic) {
    Open();
    const ResultSet first = Series(1, 16, {1000000, 1450000, 3000000, 3520000});
    EXPECT_EQ(Record(first), AthleteLibrary::Recorded::kAdded);
    EXPECT_EQ(Record(first, "copy-of-a.csv"), AthleteLibrary::Recorded::kKnown);
    const ResultSet second = Series(1, 17, {1000000, 1500000});
    EXPECT_EQ(Record(second), AthleteLibrary::Recorded::kAdded);
    EXPECT_EQ(Record(Series(2, 17, {1000000, 1300000}, "跳躍 花子")),
              AthleteLibrary::Recorded::kAdded);
    // No file and no name (a null text) are empty texts, not a refusal.
    AthleteLibrary::Recorded outcome{};
    QString refused;
    EXPECT_TRUE(library.Record(Series(4, 17, {1000000, 1300000}, ""), SeriesTerms{}, QString(),
                               outcome, refused))
        << refused.toStdString();
    QString error;
    const std::vector<HistoryRow> history = library.History(1, error);
    ASSERT_EQ(history.size(), 2u) << error.toStdString();
    EXPECT_EQ(history[0].startedAt, QStringLiteral("2026-12-17 09:30:00"));  // newest first
    EXPECT_EQ(history[1].jumps, 2u);
    JumpStatistics flight, height, power;
    int32_t code = 0;
    ASSERT_TRUE(first.ComputeStatistics(flight, height, power, code));
    EXPECT_DOUBLE_EQ(history[1].meanHeightCm, height.mean * 100.0);
    EXPECT_DOUBLE_EQ(history[1].bestHeightCm, height.maximum * 100.0);
    AthleteRow known;
    uint32_t nextTrial = 0;
    ASSERT_TRUE(library.Athlete(1, known, nextTrial));
    EXPECT_EQ(known.name, QString::fromUtf8("山田 太郎"));
    EXPECT_EQ(nextTrial, 2u);
    EXPECT_FALSE(library.Athlete(99, known, nextTrial));
    const std::vector<AthleteRow> athletes = library.Athletes(error);
    ASSERT_EQ(athletes.size(), 3u);
    EXPECT_EQ(athletes[0].seriesCount, 2);
    EXPECT_EQ(athletes[1].name, QString::fromUtf8("跳躍 花子"));
    // Reopened: still there (durable at Record's return).
    library.Close();
    Open();
    EXPECT_EQ(library.History(1, error).size(), 2u);
}

// An athlete's name and weight are those of the newest series: not of a
// series dated in the future (a crafted file would freeze them for ever),
// and never a blank name from a series that gave none.
TEST_P(Library, TheLatestValuesComeFromTheNewestRealSeries) {
    Open();
    auto at = [](uint8_t year, uint8_t day, const char* name, float kg) {
        ResultSet s = Series(1, day, {1000000, 1450000u + day}, name);
        s.startTime[0] = year;
        s.subjectWeightKg = kg;
        return s;
    };
    struct Step {
        ResultSet series;
        const char* name;  // expected afterwards
        double kg;
    };
    const std::vector<Step> steps = {
        {at(26, 10, "山田 太郎", 60.0f), "山田 太郎", 60.0},
        {at(99, 31, "偽 名", 999.0f), "山田 太郎", 60.0},    // 2099: not the newest
        {at(26, 12, "山田 太郎", 61.0f), "山田 太郎", 61.0},  // still taken after it
        {at(26, 11, "旧 名", 59.0f), "山田 太郎", 61.0},      // older: changes nothing
        {at(26, 13, "", 62.0f), "山田 太郎", 62.0},           // no name: the name stays
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Record(step.series), AthleteLibrary::Recorded::kAdded);
        AthleteRow row;
        uint32_t next = 0;
        ASSERT_TRUE(library.Athlete(1, row, next));
        EXPECT_EQ(row.name, QString::fromUtf8(step.name)) << step.series.startTime[2];
        EXPECT_DOUBLE_EQ(row.weightKg, step.kg) << step.series.startTime[2];
    }
}

// A server that drops the station's connection (stopped, restarted) is
// said with a reason, never "cannot be used: " and nothing after it.
TEST_P(Library, ALostConnectionIsSaidWithAReason) {
    if (GetParam() != Backend::kPostgres) GTEST_SKIP() << "a server's case";
    Open();
    ASSERT_TRUE(Raw(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE datname = current_database() AND pid <> pg_backend_pid()")));
    const QString tail = QString::fromStdString(Tr("Messages", ")\r\nを使えません: "));
    for (uint8_t day : {16, 17}) {  // the first call finds it gone, the next a dead connection
        AthleteLibrary::Recorded outcome{};
        QString error;
        EXPECT_FALSE(library.Record(Series(1, day, {1000000, 1450000}), SeriesTerms{}, QString(),
                                    outcome, error));
        ASSERT_TRUE(error.contains(tail)) << error.toStdString();
        EXPECT_FALSE(error.mid(error.indexOf(tail) + tail.size()).trimmed().isEmpty())
            << day << error.toStdString();
        QString listed;
        library.Athletes(listed);
        EXPECT_FALSE(listed.mid(listed.indexOf(tail) + tail.size()).trimmed().isEmpty())
            << day << listed.toStdString();
    }
}

// A measured series (the device's microseconds) and its file read back or
// imported are one series, on either library.
TEST_P(Library, ASeriesReadBackFromItsFileIsTheSameSeries) {
    Open();
    ResultSet measured = Series(1, 16, {1237590, 1622590, 1697253, 2017253});
    EXPECT_EQ(Record(measured), AthleteLibrary::Recorded::kAdded);
    const std::string path = dir.Join("a.csv");
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(path, measured, code));
    ResultSet back;
    ASSERT_TRUE(CBrumoResultIo::Load(path, back, code));
    EXPECT_EQ(Record(back, path.c_str()), AthleteLibrary::Recorded::kKnown);
    const LibraryImport::Outcome o = LibraryImport::Run(library, {path});
    EXPECT_EQ(o.known, 1u);
    EXPECT_EQ(o.added, 0u);
    QString error;
    EXPECT_EQ(library.History(1, error).size(), 1u) << error.toStdString();
}

// A day's drop jumps make one profile, box by box: several series from one
// box are one step with the best of them; a series without a contact is
// no step; other types are not in it.
TEST(DropProfilesTest, EachDaysDropJumpsBoxByBox) {
    auto row = [](const char* at, JumpType kind, uint32_t drop, double rsi, double bestCm) {
        HistoryRow r;
        r.startedAt = QString::fromLatin1(at);
        r.kind = kind;
        r.jumps = 3;
        r.rjJumps = rsi > 0 ? 3 : 0;
        r.dropCm = drop;
        r.bestRj = rsi;
        r.bestHeightCm = bestCm;
        return r;
    };
    const std::vector<HistoryRow> rows = {
        row("2026-12-17 09:30:00", JumpType::kDj, 40, 1.9, 31.0),
        row("2026-12-17 09:10:00", JumpType::kDj, 20, 1.6, 33.0),
        row("2026-12-17 09:40:00", JumpType::kDj, 40, 1.7, 34.0),  // the same box again
        row("2026-12-17 09:50:00", JumpType::kDj, 60, 0.0, 0.0),   // no contact kept
        row("2026-12-17 09:00:00", JumpType::kRj, 0, 2.2, 30.0),
        row("2026-12-10 09:00:00", JumpType::kDj, 30, 1.5, 29.0),
    };
    const std::vector<DropProfileDay> days = DropProfiles::Of(rows);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].day, QStringLiteral("2026-12-10"));
    const std::vector<DropStep>& steps = days[1].steps;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].dropCm, 20u);
    EXPECT_EQ(steps[1].dropCm, 40u);
    EXPECT_DOUBLE_EQ(steps[1].bestRsi, 1.9);
    EXPECT_DOUBLE_EQ(steps[1].bestHeightMetres, 0.34);
    EXPECT_EQ(DropJumps::BestDrop(steps), 40u);
    EXPECT_TRUE(DropProfiles::Of({}).empty());
}

// A rebound series keeps its mode and breaks in the library, so a copy sent
// or merged elsewhere still has its contact times.
TEST_P(Library, AReboundSeriesKeepsItsMode) {
    Open();
    ResultSet s = Series(1, 16, {1000000, 1450000, 1650000, 2100000, 2300000, 2750000});
    s.rebound = true;
    s.breaks = {1, 3};
    Record(s);
    ResultSet back;
    SeriesTerms terms;
    QString file, error;
    ASSERT_TRUE(library.Read(SeriesKey::Of(s), back, terms, file, error)) << error.toStdString();
    EXPECT_TRUE(back.rebound);
    EXPECT_EQ(back.breaks, s.breaks);
    EXPECT_EQ(back.instants, s.instants);
    // Every other type is kept by its code and comes back with the series.
    for (JumpType type : {JumpType::kSj, JumpType::kCmjArms, JumpType::kDj, JumpType::kRjTime}) {
        ResultSet typed = Series(1, 17 + static_cast<int>(type), {1000000, 1450000});
        typed.type = type;
        typed.rebound = JumpTypes::Rebound(type);
        Record(typed);
        ASSERT_TRUE(library.Read(SeriesKey::Of(typed), back, terms, file, error)) << error.toStdString();
        EXPECT_EQ(JumpTypes::Of(back), type);
        const std::vector<HistoryRow> rows = library.History(1, error);
        EXPECT_EQ(rows.front().kind, type);
    }
}

// A drop jump keeps its box height and its landings from the box, a timed
// test its time, in the library: the history gives the RSI and the mean
// power from them, and a series read back (to send, to copy) has them.
TEST_P(Library, ADropJumpAndATimedTestKeepTheirBoxLandingsAndTime) {
    Open();
    ResultSet dj = Series(1, 16, {1200000, 1700000, 4000000, 4450000});
    dj.type = JumpType::kDj;
    dj.dropCm = 40;
    dj.drops = {1000000, 3750000};
    Record(dj);
    ResultSet timed = Series(1, 17, {1000000, 1450000, 1650000, 2100000});
    timed.type = JumpType::kRjTime;
    timed.rebound = true;
    timed.testSeconds = 5;
    Record(timed);
    ResultSet back;
    SeriesTerms terms;
    QString file, error;
    ASSERT_TRUE(library.Read(SeriesKey::Of(dj), back, terms, file, error)) << error.toStdString();
    EXPECT_EQ(back.dropCm, 40u);
    EXPECT_EQ(back.drops, dj.drops);
    ASSERT_TRUE(library.Read(SeriesKey::Of(timed), back, terms, file, error)) << error.toStdString();
    EXPECT_EQ(back.testSeconds, 5u);
    const std::vector<HistoryRow> rows = library.History(1, error);
    ASSERT_EQ(rows.size(), 2u) << error.toStdString();
    const HistoryRow& t = rows[0];  // newest first
    const HistoryRow& d = rows[1];
    EXPECT_EQ(d.dropCm, 40u);
    EXPECT_EQ(d.rjJumps, 2u);
    // Contacts 0.2 s and 0.25 s; flights 0.5 s and 0.45 s.
    const double rsi1 = 9.81 * 0.5 * 0.5 / 8 / 0.2, rsi2 = 9.81 * 0.45 * 0.45 / 8 / 0.25;
    EXPECT_NEAR(d.bestRj, rsi1, 1e-6);
    EXPECT_NEAR(d.meanRj, (rsi1 + rsi2) / 2, 1e-6);
    EXPECT_EQ(t.testSeconds, 5u);
    EXPECT_NEAR(t.boscoWattsPerKg, 9.81 * 9.81 * 0.9 * 5 / (4 * 2 * (5 - 0.9)), 1e-9);
    EXPECT_EQ(d.boscoWattsPerKg, 0.0);
}

// The identity is what was measured as its result file keeps it: the
// same series saved here, read back, written by a station that keeps only
// milliseconds, or renamed, is one key; another jump, subject, trial or
// start is another.
TEST(SeriesKeyTest, TheKeyIsTheMeasurementAsItsFileKeepsIt) {
    const ResultSet a = Series(1, 16, {1000400, 1450900, 3000250, 3520999});
    struct Case {
        const char* change;
        void (*apply)(ResultSet&);
        bool same;
    };
    const Case cases[] = {
        {"another name", [](ResultSet& s) { s.subjectName = Cp932::Bytes("跳躍 花子"); }, true},
        {"a whole name", [](ResultSet& s) { s.personName = "Zoë O'Brien"; }, true},
        {"another weight", [](ResultSet& s) { s.subjectWeightKg = 70.25f; }, true},
        {"microseconds within the millisecond", [](ResultSet& s) { s.instants[1] += 50; }, true},
        {"a take-off still in the air", [](ResultSet& s) { s.instants.push_back(4000000); }, true},
        {"another millisecond", [](ResultSet& s) { s.instants[1] += 1000; }, false},
        {"a jump less", [](ResultSet& s) { s.instants.resize(2); }, false},
        {"another subject", [](ResultSet& s) { s.subjectNumber = 2; }, false},
        {"another trial", [](ResultSet& s) { s.trialNumber = 2; }, false},
        {"another start", [](ResultSet& s) { s.startTime[5] = 1; }, false},
    };
    for (const Case& c : cases) {
        ResultSet b = a;
        c.apply(b);
        EXPECT_EQ(SeriesKey::Of(a) == SeriesKey::Of(b), c.same) << c.change;
    }
    EXPECT_EQ(SeriesKey::Of(a).size(), 64);
}

TEST(SeriesKeyTest, ASavedFileReadBackIsTheSameSeries) {
    test::TempDir dir;
    ResultSet measured = Series(3, 16, {1237590, 1622590, 1697253, 2017253});
    measured.personName = "Zoë O'Brien";
    const std::string path = dir.Join("a.csv");
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(path, measured, code)) << code;
    ResultSet back;
    ASSERT_TRUE(CBrumoResultIo::Load(path, back, code)) << code;
    EXPECT_EQ(SeriesKey::Of(back), SeriesKey::Of(measured));
    // The same file as a station that writes no microseconds leaves it.
    std::string bytes = Slurp(path), kept;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
        const std::string line = bytes.substr(at, end - at);
        if (line.rfind("!brumo:", 0) != 0) kept += line;
        at = end;
    }
    std::ofstream(dir.Join("windows.csv"), std::ios::binary) << kept;
    ASSERT_TRUE(CBrumoResultIo::Load(dir.Join("windows.csv"), back, code)) << code;
    EXPECT_NE(back.instants, measured.instants);  // milliseconds only
    EXPECT_EQ(SeriesKey::Of(back), SeriesKey::Of(measured));
}

// A name is found as people type it: case, accents, punctuation, spaces,
// width and katakana against hiragana do not count; the reading counts as
// the name does; a search never spans the number and the name.
// Squat against countermovement, day by day: only days with both a squat
// and a countermovement series (not with arm swing) give a ratio, each
// type's best of the day over the other's.
TEST(EccentricUtilisationTest, TheRatioOfEachDayWithBothJumps) {
    auto row = [](const char* at, JumpType kind, double best) {
        HistoryRow r;
        r.startedAt = QString::fromLatin1(at);
        r.kind = kind;
        r.jumps = 3;
        r.bestHeightCm = best;
        return r;
    };
    const std::vector<HistoryRow> rows = {
        row("2026-12-17 09:10:00", JumpType::kCmj, 38.0), row("2026-12-17 09:00:00", JumpType::kSj, 34.0),
        row("2026-12-17 09:20:00", JumpType::kCmj, 40.0),  // the day's best counts
        row("2026-12-10 09:00:00", JumpType::kCmjArms, 45.0), row("2026-12-10 09:05:00", JumpType::kSj, 33.0),
        row("2026-12-03 09:00:00", JumpType::kCmj, 39.0),   row("2026-12-03 09:05:00", JumpType::kSj, 30.0),
    };
    const std::vector<EurDay> days = EccentricUtilisation::Of(rows);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].day, QStringLiteral("2026-12-03"));
    EXPECT_DOUBLE_EQ(days[0].ratio, 39.0 / 30.0);
    EXPECT_EQ(days[1].day, QStringLiteral("2026-12-17"));
    EXPECT_DOUBLE_EQ(days[1].cmjBestCm, 40.0);
    EXPECT_DOUBLE_EQ(days[1].ratio, 40.0 / 34.0);
    EXPECT_TRUE(EccentricUtilisation::Of({}).empty());
}

TEST(NameSearchTest, NamesAreFoundAsPeopleTypeThem) {
    auto athlete = [](uint32_t number, const char* name, const char* reading = "") {
        AthleteRow a;
        a.subjectNumber = number;
        a.name = QString::fromUtf8(name);
        a.reading = QString::fromUtf8(reading);
        return a;
    };
    const AthleteRow zoe = athlete(3, "Zoë O'Brien");
    const AthleteRow jose = athlete(12, "José Müller");
    const AthleteRow sato = athlete(5, "佐藤 花子", "さとう はなこ");
    const AthleteRow kato = athlete(6, "加藤", "かとう");
    struct Case {
        const char* typed;
        const AthleteRow* athlete;
        bool found;
    } const cases[] = {
        {"zoe", &zoe, true},       {"obrien", &zoe, true},    {"ZOË O’BRIEN", &zoe, true},
        {"zoe o brien", &zoe, true}, {"muller", &jose, true},   {"jose", &jose, true},
        {"12", &jose, true},       {"12jose", &jose, false},  {"さとう", &sato, true},
        {"サトウ", &sato, true},   {"ｻﾄｳ", &sato, true},      {"佐藤", &sato, true},
        {"ｶﾞﾄｳ", &kato, false},    {"ｶﾄｳ", &kato, true},      {"", &kato, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameSearch::Finds(*c.athlete, QString::fromUtf8(c.typed)), c.found) << c.typed;
    }
}

// Files that are not a database are refused with a message that names
// them, and left as they were: text, a damaged library.
TEST_F(LibraryFile, FilesThatAreNotLibrariesAreRefusedAndLeftAlone) {
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    library.Close();
    const std::string ours = Slurp(Path().toStdString());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", "a shopping list\n"},
        {"damaged", ours.substr(0, 100) + std::string(ours.size() - 100, '\x5a')},
    };
    for (const Case& c : cases) {
        std::ofstream(Path().toStdString(), std::ios::binary) << c.bytes;
        QString error;
        EXPECT_FALSE(library.Open(Path(), error)) << c.what;
        EXPECT_TRUE(error.contains(Path())) << c.what << error.toStdString();
        EXPECT_EQ(Slurp(Path().toStdString()), c.bytes) << c.what;
    }
}

// Another program's database and a library of a newer version are refused
// by name and not migrated or touched.
TEST_P(Library, ForeignAndNewerLibrariesAreRefusedAndLeftAlone) {
    for (const char* table : {"group_members", "athlete_groups", "testing_sessions", "instants",
                              "series", "athletes", "library_info"}) {
        if (!database.isEmpty()) {
            ASSERT_TRUE(Raw(QStringLiteral("DROP TABLE %1").arg(table)));
        }
    }
    ASSERT_TRUE(Raw(QStringLiteral("CREATE TABLE invoices (number BIGINT)")));
    QString error;
    EXPECT_FALSE(library.Open(Location(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("ライブラリのデータベースではありません")))
        << error.toStdString();
    ASSERT_TRUE(Raw(QStringLiteral("DROP TABLE invoices")));
    // A server without a library: a station never makes one, its owner does.
    if (!database.isEmpty()) SetUpServer("setup-server");
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    library.Close();
    ASSERT_TRUE(Raw(QStringLiteral("UPDATE library_info SET value = '99' WHERE key = 'schema_version'")));
    ASSERT_TRUE(Raw(QStringLiteral("DROP TABLE IF EXISTS outbox")));
    const std::string newer = database.isEmpty() ? Slurp(Path().toStdString()) : std::string();
    EXPECT_FALSE(library.Open(Location(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("(99)"))) << error.toStdString();
    if (database.isEmpty()) {
        EXPECT_EQ(Slurp(Path().toStdString()), newer);
    }
    // Nothing was migrated: the table the newer version lacks is still gone.
    EXPECT_FALSE(Raw(QStringLiteral("SELECT * FROM outbox")));
}

// A library of the first version is brought forward at open, its series
// kept.
TEST_P(Library, AnOlderLibraryIsMigratedAtOpen) {
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    library.Close();
    // What the first version had: no outbox, no mode, type, station or reading.
    for (const char* sql : {"ALTER TABLE series DROP COLUMN drop_cm",
                            "ALTER TABLE series DROP COLUMN test_seconds",
                            "ALTER TABLE series DROP COLUMN drops",
                            "DROP TABLE group_members", "DROP TABLE athlete_groups",
                            "DROP TABLE testing_sessions",
                            "ALTER TABLE series DROP COLUMN session_id",
                            "DROP TABLE IF EXISTS outbox", "ALTER TABLE series DROP COLUMN mode",
                            "ALTER TABLE series DROP COLUMN breaks",
                            "ALTER TABLE series DROP COLUMN kind",
                            "ALTER TABLE series DROP COLUMN station",
                            "ALTER TABLE series DROP COLUMN conflict",
                            "ALTER TABLE athletes DROP COLUMN reading",
                            "UPDATE library_info SET value = '1' WHERE key = 'schema_version'"}) {
        ASSERT_TRUE(Raw(QString::fromLatin1(sql))) << sql;
    }
    QString error;
    // A server of another version: refused by a station, brought forward
    // by its owner's set-up.
    if (!database.isEmpty()) SetUpServer("(1)");
    Open();
    EXPECT_EQ(library.History(1, error).size(), 1u) << error.toStdString();
    library.Close();
    EXPECT_EQ(Raw(QStringLiteral("SELECT * FROM outbox")), database.isEmpty());  // the station's own
    EXPECT_TRUE(Raw(QStringLiteral(
        "SELECT mode, breaks, kind, station, session_id, drop_cm, test_seconds, drops FROM series")));
    EXPECT_TRUE(Raw(QStringLiteral("SELECT * FROM group_members")));
}

// A station's library that holds one measurement twice (an earlier key
// hashed the raw microseconds and the name) keeps a copy of itself, then
// keeps the record that holds the most, under the current key, with its
// place in the outbox; a rebound series becomes "rj".
TEST_F(LibraryFile, AnOlderLibraryWithDuplicatesIsFoldedAtOpenAfterACopyIsKept) {
    Open();
    ResultSet s = Series(1, 16, {1000000, 1450000});
    s.rebound = true;
    library.SetQueueing(true);
    Record(s);
    Record(Series(2, 16, {1000000, 1300000}, "跳躍 花子"));
    library.Close();
    const QString key = SeriesKey::Of(s);
    const char* const older[] = {
        // The same series once more under an earlier key, from a file
        // (unweighting unknown), and the kept one's under an earlier key too.
        "INSERT INTO series (id, subject_number, started_at, trial, name, name_cp932, weight_kg, "
        "jumps_per_set, unweight_ms, file_path, file_hash, recorded_at, mode, breaks) "
        "SELECT 'old-a', subject_number, started_at, trial, name, name_cp932, weight_kg, 0, 0, "
        "'a.csv', '', '2020-01-01T00:00:00', mode, breaks FROM series WHERE subject_number = 1",
        "INSERT INTO instants SELECT 'old-a', position, instant_us + 7 FROM instants "
        "WHERE series_id = (SELECT id FROM series WHERE subject_number = 1 AND id <> 'old-a')",
        "ALTER TABLE series DROP COLUMN drop_cm",
        "ALTER TABLE series DROP COLUMN test_seconds",
        "ALTER TABLE series DROP COLUMN drops",
        "DROP TABLE group_members",
        "DROP TABLE athlete_groups",
        "DROP TABLE testing_sessions",
        "ALTER TABLE series DROP COLUMN session_id",
        "ALTER TABLE series DROP COLUMN kind",
        "ALTER TABLE series DROP COLUMN station",
        "ALTER TABLE series DROP COLUMN conflict",
        "ALTER TABLE athletes DROP COLUMN reading",
        "UPDATE library_info SET value = '3' WHERE key = 'schema_version'",
    };
    for (const char* sql : older) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        {
            db.setDatabaseName(Path());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
    Open();
    QString error;
    const std::vector<HistoryRow> rows = library.History(1, error);
    ASSERT_EQ(rows.size(), 1u) << error.toStdString();
    EXPECT_EQ(rows[0].key, key);
    EXPECT_EQ(rows[0].kind, JumpType::kRj);
    ResultSet back;
    SeriesTerms terms;
    QString file;
    ASSERT_TRUE(library.Read(key, back, terms, file, error)) << error.toStdString();
    EXPECT_EQ(terms.unweightCancelMs, 200u);  // the record that knew it
    EXPECT_EQ(LibraryOutbox(library).Queued(error).size(), 2u);
    EXPECT_TRUE(LibraryUpkeep(library).Duplicates(error).empty());
    EXPECT_EQ(library.History(2, error).size(), 1u);
    // The library as it was, beside it.
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Join(""))) {
        copies += e.path().filename().string().rfind("library-v3-", 0) == 0;
    }
    EXPECT_EQ(copies, 1);
}

// A server is never folded by a station: what it holds twice is reported.
TEST_P(Library, DuplicatesLeftAreReported) {
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    QString error;
    EXPECT_TRUE(LibraryUpkeep(library).Duplicates(error).empty()) << error.toStdString();
    ASSERT_TRUE(Raw(QStringLiteral(
        "INSERT INTO series (id, subject_number, started_at, trial, name, name_cp932, weight_kg, "
        "jumps_per_set, unweight_ms, file_path, file_hash, recorded_at) SELECT 'old', "
        "subject_number, started_at, trial, name, name_cp932, weight_kg, 0, 0, '', '', "
        "recorded_at FROM series")));
    ASSERT_TRUE(Raw(QStringLiteral(
        "INSERT INTO instants SELECT 'old', position, instant_us FROM instants")));
    // Another series only under an earlier key: kept, under the current one.
    ASSERT_TRUE(Raw(QStringLiteral(
        "INSERT INTO series (id, subject_number, started_at, trial, name, name_cp932, weight_kg, "
        "jumps_per_set, unweight_ms, file_path, file_hash, recorded_at) SELECT 'older', "
        "subject_number, '2026-12-20 09:30:00', trial, name, name_cp932, weight_kg, 0, 0, '', '', "
        "recorded_at FROM series WHERE id = 'old'")));
    ASSERT_TRUE(Raw(QStringLiteral(
        "INSERT INTO instants SELECT 'older', position, instant_us FROM instants WHERE series_id = 'old'")));
    const std::vector<SeriesFolding::Group> left = LibraryUpkeep(library).Duplicates(error);
    ASSERT_EQ(left.size(), 2u) << error.toStdString();
    EXPECT_EQ(left[0].size(), 2u);
    EXPECT_EQ(left[0].front().subject, 1u);
    if (database.isEmpty()) return;
    // The owner's set-up folds them.
    int folded = 0;
    QString name;
    ASSERT_TRUE(LibrarySchema::SetUpServer(Location(), folded, name, error)) << error.toStdString();
    EXPECT_EQ(folded, 1);
    EXPECT_TRUE(LibraryUpkeep(library).Duplicates(error).empty());
    EXPECT_EQ(library.History(1, error).size(), 2u);
}

// An account with only a station's grants measures, sends and reads; it
// cannot rename an athlete nor change the schema. Set-ups at the same
// moment are safe.
TEST_P(Library, AStationNeedsOnlyTheStationsGrants) {
    if (database.isEmpty()) GTEST_SKIP() << "a club's server's case";
    QString error;
    std::vector<std::thread> owners;
    std::atomic<int> ready{0};
    for (int i = 0; i < 4; ++i) {
        owners.emplace_back([&] {
            int f = 0;
            QString n, e;
            if (LibrarySchema::SetUpServer(Location(), f, n, e)) ++ready;
        });
    }
    for (std::thread& t : owners) t.join();
    EXPECT_EQ(ready, 4);
    for (QString sql : LibrarySchema::ServerGrants(database).split(QLatin1Char('\n'))) {
        if (sql.isEmpty() || sql.startsWith(QStringLiteral("--"))) continue;
        Raw(sql);  // the roles are the cluster's: made once, granted here
    }
    const QString account = QStringLiteral("station_%1").arg(::getpid());
    ASSERT_TRUE(ServerDatabases::Run(
        QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN IN ROLE brumo_station; "
                       "EXCEPTION WHEN duplicate_object THEN NULL; END $$").arg(account)));
    QString as = Location();
    as.replace(QStringLiteral("postgresql://brumo@"), QStringLiteral("postgresql://%1@").arg(account));
    AthleteLibrary station;
    ASSERT_TRUE(station.Open(as, error)) << error.toStdString();
    EXPECT_EQ(RecordInto(station, Series(1, 16, {1000000, 1450000})), AthleteLibrary::Recorded::kAdded);
    EXPECT_EQ(RecordInto(station, Series(1, 17, {1000000, 1460000})), AthleteLibrary::Recorded::kAdded);
    EXPECT_EQ(station.History(1, error).size(), 2u) << error.toStdString();
    {
        AthleteGroups groups(station);  // a coach's working list, kept from a station
        EXPECT_TRUE(groups.Add(QStringLiteral("U18"), {1}, error)) << error.toStdString();
        EXPECT_TRUE(groups.Remove(QStringLiteral("U18"), {}, error)) << error.toStdString();
    }
    // A change the station's role was not granted is said in the station's
    // words, not as the server's code.
    EXPECT_FALSE(LibraryUpkeep(station).SetReading(1, QStringLiteral("やまだ"), error));
    EXPECT_FALSE(error.contains(QStringLiteral("42501"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("許されていない変更"))) << error.toStdString();
    station.Close();
    // What a station may not do, tried as that account.
    bool renamed = true, altered = true;
    {
        ServerAddress address;
        ASSERT_TRUE(ServerAddress::Parse(as, address, error));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("probe"));
        address.ApplyTo(db);
        ASSERT_TRUE(db.open());
        renamed = QSqlQuery(db).exec(QStringLiteral("UPDATE athletes SET name = 'x'"));
        altered = QSqlQuery(db).exec(QStringLiteral("CREATE TABLE x (y BIGINT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    EXPECT_FALSE(renamed);
    EXPECT_FALSE(altered);
    EXPECT_TRUE(ServerDatabases::Run(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM brumo_station").arg(database)));
}

// Groups hold athletes the library knows, an athlete in several; adding is
// all or nothing, a removed group leaves its athletes and series.
TEST_P(Library, GroupsHoldTheLibrarysAthletes) {
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    Record(Series(2, 16, {1000000, 1300000}, "跳躍 花子"));
    Record(Series(3, 16, {1000000, 1350000}, "鈴木 一郎"));
    AthleteGroups groups(library);
    QString error;
    const QString u18 = QString::fromUtf8("U18 跳躍"), sprint = QStringLiteral("Sprint");
    EXPECT_TRUE(groups.Add(u18, {1, 2}, error)) << error.toStdString();
    EXPECT_TRUE(groups.Add(u18, {2, 3}, error)) << error.toStdString();  // 2 once
    EXPECT_TRUE(groups.Add(sprint, {2}, error)) << error.toStdString();
    // An unknown number: nothing is added, the number is named.
    EXPECT_FALSE(groups.Add(sprint, {1, 99}, error));
    EXPECT_NE(error.indexOf(QStringLiteral("99")), -1) << error.toStdString();
    for (const QString& bad : {QString(), QStringLiteral("   "), QStringLiteral("a\tb"),
                               QString(101, QLatin1Char('x'))}) {
        EXPECT_FALSE(groups.Add(bad, {1}, error)) << bad.toStdString();
    }
    std::vector<GroupRow> listed = groups.List(error);
    ASSERT_EQ(listed.size(), 2u) << error.toStdString();
    EXPECT_EQ(listed[0].name, sprint);
    EXPECT_EQ(listed[0].members, 1);
    EXPECT_EQ(listed[1].name, u18);
    EXPECT_EQ(listed[1].members, 3);
    if (GetParam() == Backend::kSqlite) {
        // A member row whose athlete is gone (written where the references
        // were not enforced) is counted as the members are listed: not at all.
        ASSERT_TRUE(Raw(QStringLiteral("INSERT INTO group_members (group_name, subject_number) VALUES ('Sprint', 77)")));
        EXPECT_EQ(groups.List(error)[0].members, 1);
    }
    std::vector<AthleteRow> members;
    ASSERT_TRUE(groups.Members(u18, members, error)) << error.toStdString();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[1].subjectNumber, 2u);
    EXPECT_EQ(members[1].name, QString::fromUtf8("跳躍 花子"));
    // One out, then the whole group; its athletes and series stay.
    EXPECT_TRUE(groups.Remove(u18, {2}, error)) << error.toStdString();
    ASSERT_TRUE(groups.Members(u18, members, error));
    EXPECT_EQ(members.size(), 2u);
    EXPECT_TRUE(groups.Remove(u18, {}, error)) << error.toStdString();
    EXPECT_FALSE(groups.Members(u18, members, error));
    EXPECT_FALSE(groups.Remove(u18, {}, error));
    EXPECT_EQ(groups.List(error).size(), 1u);
    EXPECT_EQ(library.History(2, error).size(), 1u);
}

// A testing session is kept for a group that is there or a typed list of
// the library's athletes, newest day first; anything else is refused.
TEST_P(Library, ASessionIsKeptForAGroupOrATypedList) {
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    Record(Series(2, 16, {1000000, 1300000}, "跳躍 花子"));
    QString error;
    ASSERT_TRUE(AthleteGroups(library).Add(QStringLiteral("U18"), {1, 2}, error)) << error.toStdString();
    TestingSessions sessions(library);
    TestingSession grouped{QString(), QStringLiteral("2026-12-10"), QStringLiteral("U18"), {},
                           JumpType::kCmj, 3, QString::fromUtf8("週 1 回のテスト"), {}};
    ASSERT_TRUE(sessions.Start(grouped, error)) << error.toStdString();
    EXPECT_FALSE(grouped.id.isEmpty());
    TestingSession listed{QString(), QStringLiteral("2026-12-17"), QString(), {2, 1}, JumpType::kRj, 10,
                          QString(), {}};
    ASSERT_TRUE(sessions.Start(listed, error)) << error.toStdString();
    const struct {
        const char* what;
        TestingSession session;
    } refused[] = {
        {"no such group", {QString(), QStringLiteral("2026-12-17"), QStringLiteral("U20"), {}, JumpType::kCmj, 3, {}, {}}},
        {"an unknown number", {QString(), QStringLiteral("2026-12-17"), QString(), {1, 99}, JumpType::kCmj, 3, {}, {}}},
        {"both", {QString(), QStringLiteral("2026-12-17"), QStringLiteral("U18"), {1}, JumpType::kCmj, 3, {}, {}}},
        {"neither", {QString(), QStringLiteral("2026-12-17"), QString(), {}, JumpType::kCmj, 3, {}, {}}},
        {"no date", {QString(), QStringLiteral("17.12.2026"), QString(), {1}, JumpType::kCmj, 3, {}, {}}},
        {"no jumps", {QString(), QStringLiteral("2026-12-17"), QString(), {1}, JumpType::kCmj, 0, {}, {}}},
    };
    for (const auto& c : refused) {
        TestingSession session = c.session;
        EXPECT_FALSE(sessions.Start(session, error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    const std::vector<TestingSession> all = sessions.List(error);
    ASSERT_EQ(all.size(), 2u) << error.toStdString();
    EXPECT_EQ(all[0].id, listed.id);
    EXPECT_EQ(all[0].numbers, (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(all[0].type, JumpType::kRj);
    EXPECT_EQ(all[0].seriesSize, 10u);
    EXPECT_EQ(all[1].group, QStringLiteral("U18"));
    EXPECT_EQ(all[1].notes, QString::fromUtf8("週 1 回のテスト"));
    // An athlete marked absent stays on the roster, and can come back.
    ASSERT_TRUE(sessions.SetAbsent(grouped.id, 2, true, error)) << error.toStdString();
    ASSERT_TRUE(sessions.SetAbsent(grouped.id, 1, true, error));
    ASSERT_TRUE(sessions.SetAbsent(grouped.id, 1, false, error));
    EXPECT_FALSE(sessions.SetAbsent(QStringLiteral("no-such-id"), 1, true, error));
    EXPECT_EQ(sessions.List(error)[1].absent, (std::vector<uint32_t>{2}));
    std::vector<BoardEntry> roster;
    ASSERT_TRUE(SessionDay::Entries(library, sessions.List(error)[1], roster, error));
    ASSERT_EQ(roster.size(), 2u);
    EXPECT_FALSE(roster[0].absent);
    EXPECT_TRUE(roster[1].absent);
    // Its series: recorded under it (alone, and many at once as a station's
    // outbox is sent), in the history and read back with it.
    AthleteLibrary::Recorded outcome{};
    const std::string id = grouped.id.toStdString();
    ASSERT_TRUE(library.Record(Series(2, 10, {1000000, 1400000}, "跳躍 花子"), SeriesTerms{3, 200, id},
                               QString(), outcome, error))
        << error.toStdString();
    std::vector<bool> added;
    std::vector<NameConflict> conflicts;
    ResultSet later = Series(1, 10, {2000000, 2450000});
    later.startTime = {26, 12, 10, 9, 35, 0};  // the next athlete on the mat
    ASSERT_TRUE(library.RecordMany({{later, SeriesTerms{3, 200, id}, QString()}}, added, conflicts, error))
        << error.toStdString();
    const std::vector<SessionSeries> measured = sessions.Series(grouped.id, error);
    ASSERT_EQ(measured.size(), 2u) << error.toStdString();
    EXPECT_EQ(measured[0].subject, 2u);
    EXPECT_EQ(measured[1].subject, 1u);
    EXPECT_TRUE(sessions.Series(listed.id, error).empty());
    ResultSet back;
    SeriesTerms terms;
    QString file;
    ASSERT_TRUE(library.Read(measured[1].key, back, terms, file, error)) << error.toStdString();
    EXPECT_EQ(terms.session, id);
    const std::vector<HistoryRow> history = library.History(1, error);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].session, QString());  // the 16th's, outside a session
    EXPECT_EQ(history[1].session, grouped.id);
}

// A session row from a damaged or hostile library is refused on reading,
// a line for each, never held: a roster no station can show, notes no
// dialog can lay out, a size the station would store as its own, numbers
// that are not numbers, an id that breaks a line. Starting such a session
// is refused by the same bounds.
TEST_P(Library, ASessionBeyondWhatAStationHoldsIsRefused) {
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    QString many;
    for (int n = 1; n <= 501; ++n) many += (n > 1 ? QStringLiteral(",") : QString()) + QString::number(n);
    const QString notes(TestingSessions::kMaxNotes + 1, u'x');
    const struct {
        const char* what;
        QString id, numbers, notes;
        qlonglong size;
    } rows[] = {
        {"sound", QStringLiteral("good"), QStringLiteral("1"), QStringLiteral("ok"), 3},
        {"501 athletes", QStringLiteral("many"), many, QString(), 3},
        {"long notes", QStringLiteral("notes"), QStringLiteral("1"), notes, 3},
        {"a size no station measures", QStringLiteral("size"), QStringLiteral("1"), QString(), 4294967295LL},
        {"not numbers", QStringLiteral("letters"), QStringLiteral("abc,-5"), QString(), 3},
        {"a newline in the id", QStringLiteral("two\nlines"), QStringLiteral("1"), QString(), 3},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(Raw(QStringLiteral("INSERT INTO testing_sessions (id, day, group_name, numbers, kind, "
                                       "series_size, notes) VALUES ('%1', '2026-12-17', '', '%2', 'cmj', %3, '%4')")
                            .arg(r.id, r.numbers, QString::number(r.size), r.notes)))
            << r.what;
    }
    TestingSessions sessions(library);
    QString error;
    QStringList refused;
    const std::vector<TestingSession> all = sessions.List(error, &refused);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, QStringLiteral("good"));
    EXPECT_EQ(refused.size(), 5);
    for (const QString& line : refused) EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
    const struct {
        const char* what;
        TestingSession session;
    } starts[] = {
        {"501 athletes", {QString(), QStringLiteral("2026-12-17"), QString(), std::vector<uint32_t>(501, 1), JumpType::kCmj, 3, {}, {}}},
        {"long notes", {QString(), QStringLiteral("2026-12-17"), QString(), {1}, JumpType::kCmj, 3, notes, {}}},
        {"a size", {QString(), QStringLiteral("2026-12-17"), QString(), {1}, JumpType::kCmj, 10001, {}, {}}},
    };
    for (const auto& c : starts) {
        TestingSession session = c.session;
        EXPECT_FALSE(sessions.Start(session, error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// The leaderboard's inputs from the library: the roster in the session's
// order, each athlete's jumps measured in it, and the best of each earlier
// day (two series on one day: the better).
TEST_P(Library, ASessionDayHoldsTheRosterItsJumpsAndTheEarlierDailyBests) {
    Open();
    Record(Series(1, 14, {1000000, 1450000}));                    // 14th: one series
    Record(Series(1, 15, {1000000, 1400000}));                    // 15th: two, the better counts
    ResultSet better = Series(1, 15, {1000000, 1500000});
    better.startTime = {26, 12, 15, 10, 0, 0};
    Record(better);
    Record(Series(2, 15, {1000000, 1300000}, "跳躍 花子"));
    QString error;
    TestingSessions sessions(library);
    TestingSession day{QString(), QStringLiteral("2026-12-17"), QString(), {2, 1}, JumpType::kCmj, 2, {}, {}};
    ASSERT_TRUE(sessions.Start(day, error)) << error.toStdString();
    AthleteLibrary::Recorded outcome{};
    ASSERT_TRUE(library.Record(Series(1, 17, {1000000, 1480000, 3000000, 3420000}),
                               SeriesTerms{2, 200, day.id.toStdString()}, QString(), outcome, error));
    Record(Series(1, 17, {1000000, 1600000}));  // the same day, outside the session
    std::vector<BoardEntry> entries;
    ASSERT_TRUE(SessionDay::Entries(library, day, entries, error)) << error.toStdString();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].subject, 2u);  // the typed order
    EXPECT_TRUE(entries[0].values.empty());
    EXPECT_EQ(entries[0].previousDailyBests.size(), 1u);
    EXPECT_EQ(entries[1].subject, 1u);
    auto height = [](uint32_t flightUs) {
        ResultSet one;
        one.instants = {1000000, 1000000 + flightUs};
        JumpValues v;
        one.GetJumpValues(1, v);
        return v.heightMetres * 100.0;
    };
    ASSERT_EQ(entries[1].values.size(), 2u);
    EXPECT_DOUBLE_EQ(entries[1].values[0], height(480000));
    EXPECT_DOUBLE_EQ(entries[1].values[1], height(420000));
    ASSERT_EQ(entries[1].previousDailyBests.size(), 2u);
    EXPECT_NEAR(entries[1].previousDailyBests[0], height(450000), 1e-3);
    EXPECT_NEAR(entries[1].previousDailyBests[1], height(500000), 1e-3);
}

// A library the account may only read is read; recording says so.
TEST_F(LibraryFile, AReadOnlyLibraryIsReadAndSaysItCannotRecord) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    library.Close();
    ASSERT_EQ(::chmod(Path().toStdString().c_str(), 0444), 0);
    Open();
    QString error;
    EXPECT_EQ(library.History(1, error).size(), 1u);
    AthleteLibrary::Recorded outcome{};
    EXPECT_FALSE(library.Record(Series(1, 17, {1, 2}), SeriesTerms{}, QString(), outcome, error));
    EXPECT_TRUE(error.contains(Path()));
    library.Close();
    // Permission back: the "-shm" the read-only session left with the
    // file's mode is no obstacle.
    ASSERT_EQ(::chmod(Path().toStdString().c_str(), 0644), 0);
    Open();
    EXPECT_TRUE(library.Record(Series(1, 17, {1000000, 1400000}), SeriesTerms{}, QString(), outcome,
                               error))
        << error.toStdString();
}

// The log SQLite keeps beside a library ("-wal") is replayed into it at the
// next open when no station has it open (a crash left it), as the ledger
// beside the library names it. Another library's log there (copied beside
// it, or left when the library file was replaced by another) is set aside
// under a name of its own and said; the library is opened as it was, sound.
TEST_F(LibraryFile, ALogFileBesideTheLibraryIsTakenOnlyWhenItIsItsOwn) {
    // The files as a crash leaves them: the log still holds the last series.
    auto crash = [](const std::string& path, const std::string& to) {
        for (const char* side : {"", "-wal", ".wal-ledger"}) {
            std::filesystem::copy_file(path + side, to + side, std::filesystem::copy_options::overwrite_existing);
        }
    };
    auto sound = [](AthleteLibrary& l) {
        QString error;
        const QStringList broken = LibraryUpkeep(l).Integrity(error);
        return error.isEmpty() && broken.isEmpty();
    };
    const std::string ours = Path().toStdString();
    Open();
    Record(Series(1, 16, {1000000, 1450000}));
    AthleteLibrary other;
    QString error;
    const std::string theirs = dir.Join("other.sqlite");
    ASSERT_TRUE(other.Open(QString::fromStdString(theirs), error));
    AthleteLibrary::Recorded outcome{};
    ASSERT_TRUE(other.Record(Series(2, 16, {1000000, 1350000}, "他の 人"), SeriesTerms{}, QString(),
                             outcome, error));
    // A crash of our station after its second series: our own log.
    Record(Series(1, 17, {1000000, 1500000}));
    crash(ours, dir.Join("crashed.sqlite"));
    crash(ours, dir.Join("replaced.sqlite"));
    library.Close();
    {
        AthleteLibrary crashed;
        ASSERT_TRUE(crashed.Open(QString::fromStdString(dir.Join("crashed.sqlite")), error))
            << error.toStdString();
        EXPECT_EQ(crashed.History(1, error).size(), 2u);
        EXPECT_TRUE(crashed.Notice().isEmpty()) << crashed.Notice().toStdString();
        EXPECT_TRUE(sound(crashed));
    }
    // The other library's log beside ours: set aside, said by name.
    const std::string log = Slurp(theirs + "-wal");
    std::filesystem::copy_file(theirs + "-wal", ours + "-wal", std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(library.Open(Path(), error)) << error.toStdString();
    EXPECT_EQ(library.History(1, error).size(), 2u);
    EXPECT_TRUE(library.History(2, error).empty());
    EXPECT_EQ(library.Athletes(error).size(), 1u);
    EXPECT_TRUE(sound(library));
    EXPECT_TRUE(library.Notice().contains(QString::fromStdString(ours + "-wal"))) << library.Notice().toStdString();
    std::string setAside;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("library.sqlite-wal.set-aside-", 0) == 0) setAside = e.path().string();
    }
    ASSERT_FALSE(setAside.empty());
    EXPECT_TRUE(library.Notice().contains(QString::fromStdString(setAside))) << library.Notice().toStdString();
    EXPECT_EQ(Slurp(setAside), log);
    Record(Series(1, 18, {1000000, 1550000}));  // and it records on, sound
    EXPECT_TRUE(sound(library));
    library.Close();
    // Another library's file copied over one whose station left its log:
    // the file opens as it is, the log that is not its own set aside.
    other.Close();
    std::filesystem::copy_file(theirs, dir.Join("replaced.sqlite"), std::filesystem::copy_options::overwrite_existing);
    AthleteLibrary replaced;
    ASSERT_TRUE(replaced.Open(QString::fromStdString(dir.Join("replaced.sqlite")), error)) << error.toStdString();
    EXPECT_FALSE(replaced.Notice().isEmpty());
    EXPECT_TRUE(replaced.History(1, error).empty());
    EXPECT_EQ(replaced.History(2, error).size(), 1u);
    EXPECT_TRUE(sound(replaced));
}

// A library in a folder the account cannot write (read-only media, a
// coach's shared folder) is read; recording says plainly that it waits in
// the pending list, and works once the folder can be written again. Where
// another program could still change the file it is not read as immutable:
// that is said, not "not a library".
TEST_F(LibraryFile, ALibraryInAReadOnlyFolderIsReadAndRecordsOnceWritable) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    dir.MakeDirs("shared");
    const QString path = QString::fromStdString(dir.Join("shared/library.sqlite"));
    QString error;
    ASSERT_TRUE(library.Open(path, error)) << error.toStdString();
    Record(Series(1, 16, {1000000, 1450000}));
    library.Close();
    ASSERT_EQ(::chmod(path.toStdString().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.Join("shared").c_str(), 0555), 0);
    ASSERT_TRUE(library.Open(path, error, AthleteLibrary::Create::kNo)) << error.toStdString();
    EXPECT_EQ(library.History(1, error).size(), 1u) << error.toStdString();
    EXPECT_EQ(library.Athletes(error).size(), 1u);
    AthleteLibrary::Recorded outcome{};
    EXPECT_FALSE(library.Record(Series(1, 17, {1000000, 1400000}), SeriesTerms{}, QString(), outcome, error));
    EXPECT_TRUE(error.contains(QStringLiteral("フォルダーが読み取り専用です"))) << error.toStdString();
    library.Close();
    // The file writable by its owner: another program may change it.
    ASSERT_EQ(::chmod(path.toStdString().c_str(), 0644), 0);
    EXPECT_FALSE(library.Open(path, error, AthleteLibrary::Create::kNo));
    EXPECT_FALSE(error.contains(QStringLiteral("ライブラリのデータベースではありません"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("フォルダーが読み取り専用"))) << error.toStdString();
    ASSERT_EQ(::chmod(dir.Join("shared").c_str(), 0755), 0);
    ASSERT_TRUE(library.Open(path, error)) << error.toStdString();
    EXPECT_TRUE(library.Record(Series(1, 17, {1000000, 1400000}), SeriesTerms{}, QString(), outcome, error))
        << error.toStdString();
}

// A new library in a folder the account may not write is said as that,
// not as a file that is no library.
TEST_F(LibraryFile, AFolderThatCannotBeWrittenIsSaidAsSuch) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    dir.MakeDirs("locked");
    ASSERT_EQ(::chmod(dir.Join("locked").c_str(), 0555), 0);
    QString error;
    EXPECT_FALSE(library.Open(QString::fromStdString(dir.Join("locked/library.sqlite")), error));
    EXPECT_FALSE(error.contains(QStringLiteral("ライブラリのデータベースではありません")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromStdString(ErrorNumberText::Reason(EACCES))))
        << error.toStdString();
    ::chmod(dir.Join("locked").c_str(), 0755);
}

// A reading command never makes a library: not where there is none, not at
// the far end of a link that points nowhere.
TEST_F(LibraryFile, ALibraryIsMadeOnlyWhereOneIsToBeMade) {
    QString error;
    EXPECT_FALSE(library.Open(Path(), error, AthleteLibrary::Create::kNo));
    EXPECT_FALSE(std::filesystem::exists(Path().toStdString()));
    const std::string link = dir.Join("link.sqlite");
    ASSERT_EQ(::symlink(dir.Join("nowhere/lib.sqlite").c_str(), link.c_str()), 0);
    EXPECT_FALSE(library.Open(QString::fromStdString(link), error));
    EXPECT_TRUE(error.contains(QString::fromStdString(link))) << error.toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.Join("nowhere")));
    Open();  // made where it is to be
}

// Another station's library comes in without duplicates; a number that is
// another athlete there is listed, not joined; an exported copy reads back.
TEST_P(Library, MergeAndExport) {
    Open();
    const ResultSet shared = Series(1, 16, {1000000, 1450000});
    Record(shared);
    Record(Series(2, 16, {1000000, 1350000}, "跳躍 花子"));
    AthleteLibrary other;
    QString error;
    const QString otherPath = QString::fromStdString(dir.Join("other.sqlite"));
    ASSERT_TRUE(other.Open(otherPath, error));
    AthleteLibrary::Recorded outcome{};
    ASSERT_TRUE(other.Record(shared, SeriesTerms{5, 200}, QString(), outcome, error));
    ASSERT_TRUE(other.Record(Series(1, 17, {1000000, 1500000}), SeriesTerms{5, 200}, QString(),
                             outcome, error));
    ASSERT_TRUE(other.Record(Series(2, 17, {1000000, 1400000}, "別の 人"), SeriesTerms{5, 200},
                             QString(), outcome, error));
    other.Close();
    int added = 0;
    std::vector<uint32_t> conflicts;
    ASSERT_TRUE(library.Merge(otherPath, added, conflicts, error)) << error.toStdString();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(conflicts, std::vector<uint32_t>{2});
    EXPECT_EQ(library.History(1, error).size(), 2u);
    EXPECT_EQ(library.History(2, error).size(), 1u);
    ASSERT_TRUE(library.Merge(otherPath, added, conflicts, error));
    EXPECT_EQ(added, 0);
    const QString copy = QString::fromStdString(dir.Join("copy.sqlite"));
    ASSERT_TRUE(library.Export(copy, error)) << error.toStdString();
    EXPECT_FALSE(library.Export(copy, error));  // never over a file
    AthleteLibrary carried;
    ASSERT_TRUE(carried.Open(copy, error));
    EXPECT_EQ(carried.History(1, error).size(), 2u);
}

// A club's server: the station keeps every series in its local copy and
// sends it when the server answers; each reaches the server once, even when
// a send is repeated (a connection broken after the server took it), and a
// number the server gives another name waits for the user.
TEST_P(Library, TheLocalCopySendsEachSeriesOnceWhenTheServerAnswers) {
    const QString localPath = QString::fromStdString(dir.Join("local.sqlite"));
    AthleteLibrary local;
    local.SetQueueing(true);
    QString error;
    ASSERT_TRUE(local.Open(localPath, error)) << error.toStdString();
    for (uint8_t day : {16, 17, 18}) RecordInto(local, Series(1, day, {1000000, 1400000u + day}));
    EXPECT_EQ(LibraryOutbox(local).QueuedCount(), 3);
    // The server does not answer: everything waits, nothing is lost.
    const QString nowhere = database.isEmpty()
                                ? QString::fromStdString(dir.Join("no/such/folder/lib.sqlite"))
                                : QStringLiteral("postgresql://brumo@%2Fno%2Fsuch%2Fsocket/x");
    LibrarySync::Outcome o = LibrarySync::Run(localPath, nowhere);
    EXPECT_EQ(o.sent, 0);
    EXPECT_EQ(o.waiting, 3);
    EXPECT_FALSE(o.error.isEmpty());
    // It answers: each series once.
    o = LibrarySync::Run(localPath, Location());
    EXPECT_EQ(o.sent, 3) << o.error.toStdString();
    EXPECT_EQ(o.waiting, 0);
    Open();
    EXPECT_EQ(library.History(1, error).size(), 3u);
    // A send repeated (the outbox kept a series the server took) adds nothing.
    local.Close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("requeue"));
        db.setDatabaseName(localPath);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO outbox SELECT id FROM series")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("requeue"));
    o = LibrarySync::Run(localPath, Location());
    EXPECT_EQ(o.sent, 0);
    EXPECT_EQ(o.waiting, 0);
    EXPECT_EQ(library.History(1, error).size(), 3u);
    // Number 2 is another athlete on the server: the series is stored there
    // marked as a conflict (nothing waits for ever), the station is told
    // which number and names, and the athlete keeps the first name.
    RecordInto(library, Series(2, 16, {1000000, 1300000}, "跳躍 花子"));
    ASSERT_TRUE(local.Open(localPath, error));
    RecordInto(local, Series(2, 17, {1000000, 1350000}, "別の 人"));
    local.Close();
    o = LibrarySync::Run(localPath, Location());
    ASSERT_EQ(o.conflicts.size(), 1u);
    EXPECT_EQ(o.conflicts[0].subject, 2u);
    EXPECT_EQ(o.conflicts[0].serverName, QString::fromUtf8("跳躍 花子"));
    EXPECT_EQ(o.conflicts[0].stationName, QString::fromUtf8("別の 人"));
    EXPECT_NE(LibrarySync::Said(o.conflicts[0]).indexOf(QStringLiteral("settle 2")), -1);
    EXPECT_EQ(o.waiting, 0);
    AthleteRow athlete;
    uint32_t next = 0;
    ASSERT_TRUE(library.Athlete(2, athlete, next));
    EXPECT_EQ(athlete.name, QString::fromUtf8("跳躍 花子"));
    EXPECT_EQ(LibraryUpkeep(library).Conflicts(error).size(), 1u) << error.toStdString();
    EXPECT_EQ(library.History(2, error).size(), 1u);  // kept apart from 跳躍 花子's
    // The station's copy, told otherwise, now knows the club's athletes as
    // the server does.
    ASSERT_TRUE(local.Open(localPath, error));
    ASSERT_TRUE(local.Athlete(2, athlete, next));
    EXPECT_EQ(athlete.name, QString::fromUtf8("跳躍 花子"));
    local.Close();
    // A coach settles it: another athlete, number 3 (number 1 is refused).
    int settled = 0;
    EXPECT_FALSE(LibraryUpkeep(library).Settle(2, QString(), 1, settled, error));
    ASSERT_TRUE(LibraryUpkeep(library).Settle(2, QString(), 3, settled, error)) << error.toStdString();
    EXPECT_EQ(settled, 1);
    EXPECT_TRUE(LibraryUpkeep(library).Conflicts(error).empty());
    ASSERT_TRUE(library.Athlete(3, athlete, next));
    EXPECT_EQ(athlete.name, QString::fromUtf8("別の 人"));
    EXPECT_EQ(library.History(3, error).size(), 1u);
    EXPECT_EQ(library.History(3, error)[0].jumps, 1u);
    // Or the same athlete under the name the coach keeps.
    ASSERT_TRUE(local.Open(localPath, error));
    RecordInto(local, Series(2, 18, {1000000, 1360000}, "跳躍 華子"));
    local.Close();
    EXPECT_EQ(LibrarySync::Run(localPath, Location()).conflicts.size(), 1u);
    ASSERT_TRUE(LibraryUpkeep(library).Settle(2, QString::fromUtf8("跳躍 華子"), 0, settled, error))
        << error.toStdString();
    EXPECT_TRUE(LibraryUpkeep(library).Conflicts(error).empty());
    EXPECT_EQ(library.History(2, error).size(), 2u);
    ASSERT_TRUE(library.Athlete(2, athlete, next));
    EXPECT_EQ(athlete.name, QString::fromUtf8("跳躍 華子"));
}

// A club's station whose local copy is damaged: the copy is kept aside,
// a new one made, the recovered series queued again and sent; a copy that
// is only forbidden is not damage and is left where it is.
TEST_P(Library, ADamagedLocalCopyNeverKeepsTheStationFromItsClub) {
    if (database.isEmpty()) GTEST_SKIP() << "a club's server's case";
    const std::string data = dir.Join("data/");
    std::filesystem::create_directories(data + "recovered");
    const std::string garbage(8192, 'x');
    std::ofstream(data + "library.sqlite", std::ios::binary) << garbage;
    int32_t code = 0;
    ASSERT_TRUE(CBrumoResultIo::Save(data + "recovered/20261216-093000.csv",
                                     Series(1, 16, {1000000, 1450000}), code));
    QString error;
    {
        StationLibrary station;
        ASSERT_TRUE(station.Open(Location(), QString::fromStdString(data), error))
            << error.toStdString();
        ASSERT_FALSE(station.SetAside().isEmpty());
        EXPECT_EQ(Slurp(station.SetAside().toStdString()), garbage);  // kept as it was
        EXPECT_NE(station.Notice().indexOf(station.SetAside()), -1);
        EXPECT_EQ(station.Sync().sent, 1);
        Open();
        EXPECT_EQ(library.History(1, error).size(), 1u);
    }
    // Forbidden, not damaged: said, and left alone. Closed first, as another
    // process would find it: SQLite hands a process's own still-open file
    // back to it without opening the path again.
    if (::geteuid() == 0) return;
    StationLibrary again;
    ::chmod((data + "library.sqlite").c_str(), 0);
    EXPECT_FALSE(again.Open(Location(), QString::fromStdString(data), error));
    EXPECT_TRUE(again.SetAside().isEmpty());
    ::chmod((data + "library.sqlite").c_str(), 0600);
}

// The server stopped, two series measured and waiting in the station's
// copy, then the copy damaged (the page of its own facts overwritten: it no
// longer opens, its series can still be read): the copy is set aside, what it still
// had to send is queued again from its result files, the message says how
// many, and a third series measured after it reaches the server with them.
TEST_P(Library, ADamagedCopysWaitingSeriesAreQueuedAgain) {
    if (database.isEmpty()) GTEST_SKIP() << "a club's server's case";
    const std::string data = dir.Join("data/");
    std::filesystem::create_directories(data + "results");
    QString error;
    {
        StationLibrary station;
        ASSERT_TRUE(station.Open(Location(), QString::fromStdString(data), error)) << error.toStdString();
        for (uint8_t day : {14, 15}) {
            const std::string file = data + "results/" + std::to_string(day) + ".csv";
            int32_t code = 0;
            const ResultSet s = Series(1, day, {1000000, 1400000u + day});
            ASSERT_TRUE(CBrumoResultIo::Save(file, s, code));
            AthleteLibrary::Recorded outcome{};
            ASSERT_TRUE(station.Local().Record(s, SeriesTerms{5, 200}, QString::fromStdString(file), outcome, error))
                << error.toStdString();
        }
        EXPECT_EQ(LibraryOutbox(station.Local()).QueuedCount(), 2);  // the server is not asked
    }
    const std::string copy = data + "library.sqlite";
    int root = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
        db.setDatabaseName(QString::fromStdString(copy));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'library_info'")) &&
                    q.next());
        root = q.value(0).toInt();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pages"));
    ASSERT_GT(root, 1);
    {
        std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(root - 1) * 4096);
        const std::string garbage(4096, '\xA5');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    StationLibrary station;
    ASSERT_TRUE(station.Open(Location(), QString::fromStdString(data), error)) << error.toStdString();
    ASSERT_FALSE(station.SetAside().isEmpty());
    EXPECT_NE(station.Notice().indexOf(QStringLiteral("2 件")), -1) << station.Notice().toStdString();
    AthleteLibrary::Recorded outcome{};
    ASSERT_TRUE(station.Local().Record(Series(1, 16, {1000000, 1500000}), SeriesTerms{5, 200}, QString(), outcome, error));
    EXPECT_EQ(station.Sync().sent, 3);
    Open();
    EXPECT_EQ(library.History(1, error).size(), 3u);
}

// Two stations holding the same series send them at the same moment: the
// server stores each once, neither send stops, and together they count
// each series once.
TEST_P(Library, TwoStationsSendingTheSameSeriesAtOnceStoreEachOnce) {
    if (database.isEmpty()) GTEST_SKIP() << "a club's server's case";
    QString paths[2];
    for (int st = 0; st < 2; ++st) {
        paths[st] = QString::fromStdString(dir.Join("copy" + std::to_string(st) + ".sqlite"));
        AthleteLibrary copy;
        copy.SetQueueing(true);
        QString error;
        ASSERT_TRUE(copy.Open(paths[st], error) && copy.Begin(error)) << error.toStdString();
        for (uint32_t n = 0; n < 450; ++n) {
            RecordInto(copy, Series(1 + n % 5, static_cast<uint8_t>(1 + n % 28),
                                    {1000000 + n * 1000, 1400000 + n * 1000}));
        }
        ASSERT_TRUE(copy.Commit(error)) << error.toStdString();
    }
    LibrarySync::Outcome outcomes[2];
    std::thread other([&] { outcomes[1] = LibrarySync::Run(paths[1], Location()); });
    outcomes[0] = LibrarySync::Run(paths[0], Location());
    other.join();
    for (const LibrarySync::Outcome& o : outcomes) {
        EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        EXPECT_EQ(o.waiting, 0);
    }
    EXPECT_EQ(outcomes[0].sent + outcomes[1].sent, 450);
    Open();
    QString error;
    size_t stored = 0;
    for (uint32_t subject = 1; subject <= 5; ++subject) stored += library.History(subject, error).size();
    EXPECT_EQ(stored, 450u);
}

// Where a club's server is: the URI's parts, the PG* environment for what
// is left out, and never a password.
TEST(ServerAddressTest, TakesTheLocationsAUserWritesAndRefusesPasswords) {
    struct Case {
        const char* uri;
        bool taken;
        const char* text;  // what the station shows again, or a word of the refusal
    } cases[] = {
        {"postgresql://coach@db.club.example:5433/jumps", true,
         "postgresql://coach@db.club.example:5433/jumps"},
        {"postgresql://", true, "postgresql://"},
        {"postgres://%2Fvar%2Frun%2Fpostgresql/jumps", true,
         "postgresql://%2Fvar%2Frun%2Fpostgresql/jumps"},
        {"postgresql:///jumps?host=/tmp/sock&sslmode=require", true,
         "postgresql://%2Ftmp%2Fsock/jumps?sslmode=require"},
        {"postgresql://coach@/jumps?passfile=/home/coach/club.pgpass", true,
         "postgresql://coach@/jumps?passfile=%2Fhome%2Fcoach%2Fclub.pgpass"},
        {"postgresql://coach:secret@db/jumps", false, "パスワード"},
        {"postgresql://coach@db/jumps?password=secret", false, "パスワード"},
        {"postgresql://db:port/jumps", false, "ポート"},
        {"postgresql://db/jumps?options=-c%20x", false, "options"},
        {"postgresql://db/jumps?passfile=a;password=b", false, "passfile"},
    };
    for (const Case& c : cases) {
        ServerAddress address;
        QString error;
        const bool taken = ServerAddress::Parse(QString::fromUtf8(c.uri), address, error);
        EXPECT_EQ(taken, c.taken) << c.uri << " " << error.toStdString();
        if (taken) {
            EXPECT_EQ(address.Text().toStdString(), c.text) << c.uri;
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.text))) << c.uri << error.toStdString();
            EXPECT_FALSE(error.contains(QStringLiteral("secret"))) << c.uri;
        }
    }
}

// A password comes from a password file the location names, never from the
// location; without it the server refuses, and the message holds no secret.
TEST_P(Library, APasswordComesFromAPasswordFile) {
    if (database.isEmpty()) GTEST_SKIP() << "a server's log-in";
    ServerAddress admin;
    QString error;
    ASSERT_TRUE(ServerAddress::Parse(QString::fromLocal8Bit(ServerDatabases::Admin()), admin, error));
    ASSERT_TRUE(ServerDatabases::Run(
        QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO brumo_pw"), database));
    QString location = admin.WithDatabase(database).Text();
    location.replace(QStringLiteral("://brumo@"), QStringLiteral("://brumo_pw@"));
    const std::string passfile = dir.Join("club.pgpass");
    dir.Write("club.pgpass", "*:*:*:brumo_pw:brumo-test\n");
    ASSERT_EQ(::chmod(passfile.c_str(), 0600), 0);
    setenv("PGPASSFILE", dir.Join("none").c_str(), 1);  // not the account's own
    EXPECT_FALSE(library.Open(location, error));
    EXPECT_FALSE(error.contains(QStringLiteral("brumo-test")));
    const QString withFile = location + QStringLiteral("?passfile=") + QString::fromStdString(passfile);
    EXPECT_TRUE(library.Open(withFile, error)) << error.toStdString();
    EXPECT_EQ(Record(Series(1, 16, {1000000, 1450000})), AthleteLibrary::Recorded::kAdded);
    unsetenv("PGPASSFILE");
}

}  // namespace
}  // namespace brumo
