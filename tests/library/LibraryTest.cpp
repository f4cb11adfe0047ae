// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/AthleteLibrary.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "library/SeriesKey.h"
#include "platform/Cp932.h"
#include "tests/support/TempDir.h"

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

class Library : public ::testing::Test {
protected:
    QString Path() const { return QString::fromStdString(dir.Join("library.sqlite")); }
    void Open() {
        QString error;
        ASSERT_TRUE(library.Open(Path(), error)) << error.toStdString();
    }
    AthleteLibrary::Recorded Record(const ResultSet& s, const char* file = "a.csv") {
        AthleteLibrary::Recorded outcome{};
        QString error;
        EXPECT_TRUE(library.Record(s, SeriesTerms{5, 200}, QString::fromLatin1(file), outcome, error))
            << error.toStdString();
        return outcome;
    }

    test::TempDir dir;
    AthleteLibrary library;
};

// A series is counted once, however often it is recorded (saved, loaded and
// saved again under another name), and the history's heights are the
// station's own numbers for its instants.
TEST_F(Library, ASeriesIsCountedOnceAndItsHistoryIsTheStationsArithmetic) {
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

// The identity is what was measured: another instant or another subject is
// another series; the file's name and bytes do not count.
TEST_F(Library, TheKeyIsTheMeasurement) {
    const ResultSet a = Series(1, 16, {1000000, 1450000});
    ResultSet b = a;
    EXPECT_EQ(SeriesKey::Of(a), SeriesKey::Of(b));
    b.instants[1] += 1;
    EXPECT_NE(SeriesKey::Of(a), SeriesKey::Of(b));
    b = a;
    b.subjectNumber = 2;
    EXPECT_NE(SeriesKey::Of(a), SeriesKey::Of(b));
    EXPECT_EQ(SeriesKey::Of(a).size(), 64);
}

// Files that are not this program's library are refused with a message that
// names them, and left as they were: not a database, a damaged one, another
// program's database, a library of a newer version.
TEST_F(Library, ForeignDamagedAndNewerLibrariesAreRefusedAndLeftAlone) {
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
    // A newer version: refused, not migrated, not touched.
    std::remove(Path().toStdString().c_str());
    Open();
    library.Close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bump"));
        db.setDatabaseName(Path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "UPDATE library_info SET value = '99' WHERE key = 'schema_version'")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bump"));
    const std::string newer = Slurp(Path().toStdString());
    QString error;
    EXPECT_FALSE(library.Open(Path(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("(99)"))) << error.toStdString();
    EXPECT_EQ(Slurp(Path().toStdString()), newer);
}

// A library the account may only read is read; recording says so.
TEST_F(Library, AReadOnlyLibraryIsReadAndSaysItCannotRecord) {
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
}

// Another station's library comes in without duplicates; a number that is
// another athlete there is listed, not joined; an exported copy reads back.
TEST_F(Library, MergeAndExport) {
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

}  // namespace
}  // namespace brumo
