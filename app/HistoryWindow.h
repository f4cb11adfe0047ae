// SPDX-License-Identifier: GPL-3.0-or-later
// The history window: the athletes on the left (search by number or name
// as you type), the selected athlete's trend chart and series on the right.
// Non-modal, beside the measuring station. Opening a series (double-click
// or Enter) is the window's load; two selected series are compared; a
// second athlete can join the chart. An empty library says what to do and
// offers the import of a folder. With a club's server the window reads the
// server, and the station's local copy while the server does not answer.
// Lives on the UI thread.
#pragma once

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/HistoryHandOuts.h"
#include "display/TrendChart.h"
#include "library/LibraryReading.h"
#include "library/ServerProbe.h"
#include "library/StationLibrary.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace brumo {

class DropProfileView;

class ChartView;
class HistoryGroups;
class HistoryTestingDays;

class HistoryWindow final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(HistoryWindow)

public:
    // Object names tests and accessibility tools find the parts by.
    static constexpr const char* kSearchName = "historySearch";
    static constexpr const char* kAthletesName = "historyAthletes";
    static constexpr const char* kSeriesName = "historySeries";
    static constexpr const char* kVersusName = "historyVersus";
    // The jump type shown (all, or one; the chart draws one type at a time).
    static constexpr const char* kTypeName = "historyType";
    static constexpr const char* kCompareName = "historyCompare";
    static constexpr const char* kNoticeName = "historyNotice";
    static constexpr const char* kEmptyName = "historyEmpty";
    // The athletes' page or the empty library's.
    static constexpr const char* kPagesName = "historyPages";
    static constexpr const char* kImportName = "historyImport";
    static constexpr const char* kImportedName = "historyImported";
    static constexpr const char* kChartName = "historyChart";
    static constexpr const char* kFromName = "historyFrom";
    static constexpr const char* kToName = "historyTo";
    static constexpr const char* kReportName = "historyReport";
    static constexpr const char* kExportName = "historyExport";
    // Squat against countermovement: the eccentric utilisation ratio of
    // each day with both (hidden without one).
    static constexpr const char* kEurName = "historyEur";
    static constexpr const char* kChartTabsName = "historyChartTabs";

    // Series list columns.
    enum Column { kDate, kTrial, kJumps, kMean, kBest, kWeight, kType, kColumns };
    // The sort role of every cell: numbers and dates sort as such.
    static constexpr int kSortRole = Qt::UserRole + 1;
    // The series' key and file, on each row's first cell.
    static constexpr int kKeyRole = Qt::UserRole + 2;
    static constexpr int kFileRole = Qt::UserRole + 3;

    HistoryWindow(StationLibrary& library, QWidget* parent);
    ~HistoryWindow() override;

    // Reads the library again (keeping the athlete shown); called when a
    // series is saved or recovered while the window is open.
    void Refresh();
    void SelectAthlete(uint32_t subject);
    const TrendChart& Chart() const { return chart_; }

    // The window's load of a series' file (the main window's load command).
    std::function<void(const std::string& path)> openSeries;
    // Asks for the folder to import (a folder dialog; tests answer).
    std::function<QString()> chooseFolder;
    // After an import: series were recorded (the main window sends them).
    std::function<void()> imported;
    // Asks how an athlete's name is said (an input box; tests answer):
    // false when cancelled.
    std::function<bool(const QString& name, QString& reading)> askReading;
    // The athlete's reading asked and stored (the athletes' context menu);
    // false when it was not stored (said in the window).
    bool EditReading(uint32_t subject);
    // The athlete's report and the spreadsheet export (their file dialog is
    // a seam for tests).
    HistoryHandOuts& HandOuts() { return handOuts_; }
    // What the report and export buttons do, outside the buttons (tests):
    // the path written, or empty after saying why.
    std::string WriteReport();
    std::string WriteExport();
    // The tabs beside the athletes': the testing days and the groups.
    HistoryTestingDays& TestingDays() { return *days_; }
    HistoryGroups& Groups() { return *groups_; }
    QTabWidget* Tabs() const { return tabs_; }

private:
    // The library shown: the club's server once it answered, else the
    // station's copy. The reads of one event on the server wait at most
    // the profile's wait together; a server that let it run out is left
    // for the station's copy until it answers a probe again.
    AthleteLibrary& Reader();
    // With a club's server not open: asks off this thread whether it
    // answers; the station's copy is shown meanwhile.
    void LookForServer();
    void ServerAnswered(bool answered, const QString& error);
    void SayLocalCopy(const QString& why);
    void ShowAthletes();
    void ShowSeries();
    // The drop-jump profile tab, there while the athlete has drop jumps.
    void ShowDropProfiles(const std::vector<HistoryRow>& rows);
    void ShowChart();
    uint32_t Selected() const;
    void OpenSelected();
    void Compare();
    void Import();
    // The selected series, or without a selection those within the span.
    std::vector<HistoryRow> RowsToHandOut() const;
    void Said(const std::string& written);

    StationLibrary& library_;
    LibraryReading reading_{library_};
    std::optional<LibraryReading::Bound> bound_;  // this event's wait
    QLineEdit* search_ = nullptr;
    QTableView* athletes_ = nullptr;
    QStandardItemModel athleteModel_;
    QSortFilterProxyModel* athleteFilter_ = nullptr;
    QTableView* series_ = nullptr;
    QStandardItemModel seriesModel_;
    QComboBox* versus_ = nullptr;
    QComboBox* type_ = nullptr;
    QPushButton* compare_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    HistoryHandOuts handOuts_{this};
    QLabel* notice_ = nullptr;
    QLabel* eur_ = nullptr;
    DropProfileView* drops_ = nullptr;
    QTabWidget* chartTabs_ = nullptr;
    QLabel* imported_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    HistoryTestingDays* days_ = nullptr;
    HistoryGroups* groups_ = nullptr;
    ChartView* chartView_ = nullptr;
    TrendChart chart_;
    uint32_t shown_ = 0;
    std::vector<AthleteRow> shownAthletes_;
    // The type the chart draws: the one chosen, else the athlete's newest.
    JumpType ChartType() const;
    std::vector<HistoryRow> shownRows_;  // the series list's, also the chart's
    // Last: joined first when the window goes.
    ServerProbe probe_{
        this, [this](bool answered, const QString& error) { ServerAnswered(answered, error); }};
};

}  // namespace brumo
