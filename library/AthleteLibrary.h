// SPDX-License-Identifier: GPL-3.0-or-later
// The athlete library: every athlete (a subject number within one library)
// and every series recorded from a result file, with its instants, so that
// history and trends come from what was measured. Heights and statistics are
// derived by the station's own code (ResultSet), never stored.
//
// Embedded default: one SQLite file in WAL mode with synchronous commits, so
// a series is durable the moment Record returns; several stations of one user
// (window and command line) may use it at once. The schema has a version;
// an older library is migrated at open, a newer one refused and left alone.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/JumpType.h"
#include "core/ResultSet.h"
#include "core/SeriesRecorder.h"
#include "core/TrendPoint.h"
#include "library/SeriesFolding.h"
#include "library/SqliteSidecars.h"

namespace brumo {

class ServerWatch;

struct AthleteRow {
    uint32_t subjectNumber = 0;
    QString name;           // as a person reads it
    double weightKg = 0.0;  // the latest recorded
    int seriesCount = 0;
    QString lastSeries;  // "YYYY-MM-DD HH:MM:SS", empty without one
    QString reading;     // how the name is said (kana, a nickname), for the search
};

struct HistoryRow {
    QString key;
    QString startedAt;  // "YYYY-MM-DD HH:MM:SS", the station's local time
    uint32_t trialNumber = 0;
    uint32_t jumps = 0;
    double meanHeightCm = 0.0;
    double bestHeightCm = 0.0;
    double spreadHeightCm = 0.0;  // the heights' standard deviation
    double weightKg = 0.0;
    QString filePath;
    JumpType kind = JumpType::kCmj;
    QString session;  // the testing session's id, empty for none
    // Rebound series: the RJ index's best, mean and spread over the jumps
    // with a contact time (0 without one); drop jumps: the reactive
    // strength index's, the same function of height and contact.
    double bestRj = 0.0;
    double meanRj = 0.0;
    double spreadRj = 0.0;
    uint32_t rjJumps = 0;
    uint32_t dropCm = 0;           // a drop jump's box height
    uint32_t testSeconds = 0;      // a timed test's time
    double boscoWattsPerKg = 0.0;  // a timed test's mean power, 0 without one
};

// A series sent under a number the server gives another athlete's name.
struct NameConflict {
    uint32_t subject = 0;
    QString serverName;   // the athlete's, the first recorded
    QString stationName;  // the series'
};

// A series kept apart on a club's server: its number's athlete has another
// name.
struct ConflictRow {
    QString key;
    uint32_t subject = 0;
    QString athleteName;
    QString seriesName;
    QString startedAt;
    QString station;
};

struct RecordedFile {
    enum State { kUnchanged, kChanged, kMissing };
    QString path;
    State state = kUnchanged;
};

class AthleteLibrary {
public:
    static constexpr int kSchemaVersion = 6;
    static constexpr const char* kFileName = "library.sqlite";

    enum class Recorded { kAdded, kKnown };

    // The name as a person reads it: the whole name, or the file's bytes.
    static QString PersonName(const ResultSet& series);

    AthleteLibrary();
    ~AthleteLibrary();
    AthleteLibrary(const AthleteLibrary&) = delete;
    AthleteLibrary& operator=(const AthleteLibrary&) = delete;

    // Opens (making it when there is none) the library file `location`, or
    // the library on the server a "postgresql://" location names (set up by
    // its owner: one that is not, or of another version, is refused); false
    // with the operator's text: not a database, damaged, from a newer
    // version (never altered), or cannot be opened or reached. A file that
    // may only be read opens for reading (Record then says so). With
    // Create::kNo (the reading commands) a library that is not there is
    // said, not made.
    enum class Create { kYes, kNo };
    bool Open(const QString& location, QString& error, Create create = Create::kYes);
    bool IsOpen() const { return open_; }
    // What the last Open set aside and said (a log beside the library that
    // was not its own), empty for nothing.
    const QString& Notice() const { return notice_; }
    const QString& Path() const { return path_; }
    void Close();
    // A club's server is then reached and used only within `watch`'s wait
    // (set before Open; the watch outlives the connection). Without one,
    // libpq's connect time-out is the only bound.
    void SetWatch(ServerWatch* watch) { watch_ = watch; }

    // Records `series` from the result file `filePath`; a series already
    // there (the same measurement) is kKnown and changes nothing.
    bool Record(const ResultSet& series, const SeriesTerms& terms, const QString& filePath,
                Recorded& outcome, QString& error);
    // Many series at once (sending a station's outbox): on a club's server
    // a handful of round trips for all of them; `added[i]` says whether
    // series i was new there. The server decides who a number is in the
    // same transaction: the first name recorded; a series with another
    // name is stored marked as a conflict (listed in `conflicts`, once a
    // number and name), never joined silently.
    struct Pending {
        ResultSet series;
        SeriesTerms terms;
        QString filePath;
    };
    bool RecordMany(const std::vector<Pending>& batch, std::vector<bool>& added,
                    std::vector<NameConflict>& conflicts, QString& error);
    // Many records in one transaction (an import); Commit makes them durable.
    bool Begin(QString& error);
    bool Commit(QString& error);

    // The athletes alone (number, name, latest weight, its date as
    // lastSeries, reading), their series not counted: what a station's
    // copy takes at each send, cheap on a server of a whole season.
    std::vector<AthleteRow> AthletesOnly(QString& error) const;
    std::vector<AthleteRow> Athletes(QString& error) const;
    // The athlete `subject` (name and latest weight) and the trial number
    // after its last series; false when the library does not know it.
    bool Athlete(uint32_t subject, AthleteRow& row, uint32_t& nextTrial) const;
    // A consistent copy of the whole library at `path` (a new file), one a
    // user can carry to another station.
    bool Export(const QString& path, QString& error) const;
    // Another station's library into this one, without duplicates (the
    // series' keys decide). An athlete whose number this library gives
    // another name is not joined: its number is listed in `conflicts` and
    // its series stay out, for the user to settle. `added`: series taken.
    bool Merge(const QString& path, int& added, std::vector<uint32_t>& conflicts, QString& error);
    // One line a series of `subject`, newest first.
    std::vector<HistoryRow> History(uint32_t subject, QString& error) const;

    // The series recorded as they were measured, to send or to copy.
    bool Read(const QString& key, ResultSet& series, SeriesTerms& terms, QString& filePath,
              QString& error) const;

    // A station's local copy of a club's library keeps every series it
    // records in its outbox until the server has it (LibraryOutbox).
    void SetQueueing(bool queueing) { queueing_ = queueing; }

private:
    friend class AthleteGroups;  // work on this connection, in its transactions
    friend class LibraryHistory;
    friend class LibraryOutbox;
    friend class LibraryUpkeep;
    friend class LibrarySchema;
    friend class TestingSessions;

    bool OpenServer(const QString& location, QString& error);
    // The server's connection alone, its schema not looked at.
    bool Connect(const QString& location, QString& error);
    bool MergeFrom(const AthleteLibrary& other, int& added, std::vector<uint32_t>& conflicts,
                   QString& error);
    bool Exec(const QString& sql, QString& error) const;
    bool RefreshLatest(QSqlQuery& q, uint32_t subject) const;
    // The same for many athletes in one statement (a club's server).
    bool RefreshLatestOnServer(QSqlQuery& q, const QStringList& subjects) const;
    // A null QString binds as SQL NULL; the columns hold empty texts instead.
    static QString Text(const QString& text);
    bool BeginWrite(QSqlDatabase& db, QString& error) const;
    bool Name(QString& error, bool anew = false);
    QString Failure(const QString& what) const;
    QString Failure(const QSqlError& e) const;
    // Why nothing can be written: the file, or its folder (then recording
    // waits in the pending list).
    QString ReadOnlyText() const;
    // Nothing can change the file: a read-only file system, or no write
    // permission for anyone.
    static bool Unchangeable(const QByteArray& native);
    // Athletes from `sql`'s columns: number, name, weight, series, last
    // series, reading.
    std::vector<AthleteRow> AthleteRows(const QString& sql, QString& error) const;

    QString connection_;
    QString path_;
    bool open_ = false;
    bool readOnly_ = false;
    bool readOnlyFolder_ = false;  // ... because its folder cannot be written
    bool freshId_ = false;         // a copy carried away: given an id of its own at open
    QString notice_;
    std::optional<SqliteSidecars::FileKey> held_;
    bool inTransaction_ = false;
    bool server_ = false;
    bool queueing_ = false;
    ServerWatch* watch_ = nullptr;
};

}  // namespace brumo
