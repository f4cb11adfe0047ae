// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ChartView.h"
#include "app/DropProfileView.h"
#include "app/HistoryGroups.h"
#include "app/HistoryTestingDays.h"
#include "app/SeriesComparison.h"
#include "files/RecoveredSeries.h"
#include "language/DateText.h"
#include "language/JumpTypeText.h"
#include "library/EccentricUtilisation.h"
#include "library/LibraryHistory.h"
#include "library/LibraryImport.h"
#include "library/LibraryTime.h"
#include "library/LibraryUpkeep.h"
#include "library/NameSearch.h"
#include "profile/StationProfile.h"
#include "reports/AthleteReport.h"
#include "session/ResultFileTexts.h"

namespace brumo {
namespace {

// The athletes' search text: number, name and reading folded as the
// search folds them (NameSearch), on the first cell.
constexpr int kSearchRole = Qt::UserRole + 4;

// Two values live in a cell: the text the user sees and the raw value under kSortRole. Sorting
// compares the latter, so 9 comes before 10 and dates order by time, whatever the locale makes of
// the text. The item starts without an owner; the callers pass it to a model through appendRow,
// which takes it over.
QStandardItem* Cell(const QString& text, const QVariant& sortValue, bool number = true) {
    auto* item = new QStandardItem(text);
    item->setData(sortValue, HistoryWindow::kSortRole);
    item->setEditable(false);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QDateTime Started(const QString& text) {
    return LibraryTime::Parse(text);
}

QTableView* Table(QWidget* parent, const char* name) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height: scrolling never measures them.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return view;
}

}  // namespace

HistoryWindow::HistoryWindow(StationLibrary& library, QWidget* parent)
    : QWidget(parent, Qt::Window), library_(library) {
    reading_.SetWait(StationProfile::ServerWait());
    setWindowTitle(tr("履歴 - BrumoTimerQv"));
    athleteModel_.setHorizontalHeaderLabels({tr("番号"), tr("名前"), tr("件数"), tr("最終")});
    athleteModel_.setSortRole(kSortRole);
    seriesModel_.setSortRole(kSortRole);

    // Left: the athletes.
    auto* left = new QWidget(this);
    search_ = new QLineEdit(left);
    search_->setObjectName(QString::fromLatin1(kSearchName));
    search_->setPlaceholderText(tr("番号または名前で検索"));
    search_->setClearButtonEnabled(true);
    athleteFilter_ = new QSortFilterProxyModel(this);
    athleteFilter_->setSourceModel(&athleteModel_);
    // The filter looks at column 0 under kSearchRole, where ShowAthletes puts the folded key of
    // number, name and reading. A match on the name therefore works although the name is shown in
    // column 1. A row whose first cell lacks that role could not be found by typing.
    athleteFilter_->setFilterRole(kSearchRole);
    athleteFilter_->setFilterKeyColumn(0);
    athleteFilter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    athleteFilter_->setSortRole(kSortRole);
    athletes_ = Table(left, kAthletesName);
    athletes_->setModel(athleteFilter_);
    athletes_->setSelectionMode(QAbstractItemView::SingleSelection);
    athletes_->sortByColumn(0, Qt::AscendingOrder);
    athletes_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* readingAction = new QAction(tr("読み方を入力(&Y)..."), athletes_);
    connect(readingAction, &QAction::triggered, this, [this] { EditReading(Selected()); });
    athletes_->addAction(readingAction);
    // The default question, replaceable from outside. The reading goes in as the text offered and
    // comes back changed only on OK; a cancelled box leaves it as it was and returns false.
    askReading = [this](const QString& name, QString& reading) {
        bool ok = false;
        const QString typed = QInputDialog::getText(
            this, tr("読み方"),
            tr("%1 の読み方 (かな、ローマ字、愛称) — 検索で見つかります:").arg(name),
            QLineEdit::Normal, reading, &ok);
        if (ok) reading = typed;
        return ok;
    };
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(search_);
    leftLayout->addWidget(athletes_);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The typed text is folded the same way as the stored keys, else the two would not meet.
        // It is set as a fixed string, so characters such as "." or "*" match themselves.
        athleteFilter_->setFilterFixedString(NameSearch::Folded(text));
        // When the filter hides the selected athlete, the first one left is selected, and the
        // selection handler below then loads that athlete's series. With no match there is no row
        // to select.
        if (athletes_->selectionModel()->selectedRows().isEmpty() &&
            athleteFilter_->rowCount() > 0) {
            athletes_->selectRow(0);
        }
    });

    // Right: the chart over the series.
    chartView_ = new ChartView([this](QPainter& p, const QRectF& area,
                                      const QPalette& palette) { chart_.Paint(p, area, palette); },
                               this);
    chartView_->setObjectName(QString::fromLatin1(kChartName));
    chartView_->SetHover([this](const QRectF& area, const QPointF* at) {
        // -1 and -1 stand for no line and no point. They stay so when no position is passed, which
        // clears the earlier highlight.
        int line = -1, point = -1;
        if (at != nullptr) chart_.PointAt(area, *at, line, point);
        chart_.SetHovered(line, point);
        return true;
    });
    versus_ = new QComboBox(this);
    versus_->setObjectName(QString::fromLatin1(kVersusName));
    versus_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(versus_, &QComboBox::currentIndexChanged, this, [this] { ShowChart(); });
    type_ = new QComboBox(this);
    type_->setObjectName(QString::fromLatin1(kTypeName));
    // The items go in before the signal is connected. The first item added moves the current index
    // from -1 to 0, and a handler connected by then would run ShowSeries while series_ and the
    // date fields are still null. The data -1 means no restriction; the other items carry the
    // enum's value, which ShowSeries and ChartType read back.
    type_->addItem(tr("すべての種類"), -1);
    for (JumpType t : JumpTypes::kAll) type_->addItem(JumpTypeText::Shown(t), static_cast<int>(t));
    connect(type_, &QComboBox::currentIndexChanged, this, [this] {
        ShowSeries();
        ShowChart();
    });
    auto* versusRow = new QHBoxLayout;
    versusRow->addWidget(type_);
    versusRow->addWidget(new QLabel(tr("比べる選手:"), this));
    versusRow->addWidget(versus_, 1);
    // The span a report covers (and an export without a selection).
    auto date = [this](const char* name) {
        auto* edit = new QDateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(DateText::DayForm());
        return edit;
    };
    from_ = date(kFromName);
    to_ = date(kToName);
    auto* report = new QPushButton(tr("レポート(&R)..."), this);
    report->setObjectName(QString::fromLatin1(kReportName));
    connect(report, &QPushButton::clicked, this, [this] { Said(WriteReport()); });
    auto* exportButton = new QPushButton(tr("書き出す(&E)..."), this);
    exportButton->setObjectName(QString::fromLatin1(kExportName));
    exportButton->setToolTip(
        tr("選んだ計測を、選んでいなければ期間内の計測を表計算ファイルに書き出します。"));
    connect(exportButton, &QPushButton::clicked, this, [this] { Said(WriteExport()); });
    versusRow->addSpacing(12);
    versusRow->addWidget(new QLabel(tr("期間:"), this));
    versusRow->addWidget(from_);
    versusRow->addWidget(new QLabel(QStringLiteral("–"), this));
    versusRow->addWidget(to_);
    versusRow->addWidget(report);
    versusRow->addWidget(exportButton);
    series_ = Table(this, kSeriesName);
    series_->setModel(&seriesModel_);
    series_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(series_, &QTableView::activated, this, [this] { OpenSelected(); });
    compare_ = new QPushButton(tr("選んだ 2 件を比較(&C)"), this);
    compare_->setObjectName(QString::fromLatin1(kCompareName));
    compare_->setEnabled(false);
    connect(compare_, &QPushButton::clicked, this, [this] { Compare(); });
    auto* importMore = new QPushButton(tr("フォルダーから取り込む(&I)..."), this);
    connect(importMore, &QPushButton::clicked, this, [this] { Import(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(tr("ダブルクリックまたは Enter で読み込み"), this), 1);
    buttons->addWidget(importMore);
    buttons->addWidget(compare_);
    auto* chartPane = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addLayout(versusRow);
    // The trend alone, or beside it (a tab) an athlete's drop-jump profiles.
    chartTabs_ = new QTabWidget(this);
    chartTabs_->setObjectName(QString::fromLatin1(kChartTabsName));
    chartTabs_->setDocumentMode(true);
    // With the trend as the sole tab the bar hides itself, so the chart looks like a plain pane.
    // The bar appears once ShowDropProfiles adds the second tab.
    chartTabs_->setTabBarAutoHide(true);
    chartTabs_->addTab(chartView_, tr("推移"));
    drops_ = new DropProfileView(this);
    // Created with the window but kept out of the tabs and hidden; otherwise it would lie as a
    // loose child over the other widgets until an athlete with drop-jump days is shown.
    drops_->hide();
    chartLayout->addWidget(chartTabs_, 1);
    eur_ = new QLabel(this);
    eur_->setObjectName(QString::fromLatin1(kEurName));
    eur_->hide();
    chartLayout->addWidget(eur_);
    auto* seriesPane = new QWidget(this);
    auto* seriesLayout = new QVBoxLayout(seriesPane);
    seriesLayout->setContentsMargins(0, 0, 0, 0);
    seriesLayout->addWidget(series_, 1);
    seriesLayout->addLayout(buttons);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(chartPane);
    right->addWidget(seriesPane);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 700});

    // An empty library: what to do, and the import one click away.
    auto* empty = new QWidget(this);
    empty->setObjectName(QString::fromLatin1(kEmptyName));
    auto* say = new QLabel(tr("ライブラリはまだ空です。計測して結果を保存するか、結果ファイルのフォ"
                              "ルダーを取り込んでください。"),
                           empty);
    say->setWordWrap(true);
    say->setAlignment(Qt::AlignCenter);
    auto* import = new QPushButton(tr("フォルダーから取り込む(&I)..."), empty);
    import->setObjectName(QString::fromLatin1(kImportName));
    connect(import, &QPushButton::clicked, this, [this] { Import(); });
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(say);
    emptyLayout->addWidget(import, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QString::fromLatin1(kPagesName));
    // The order matters: ShowAthletes picks the page by index, 0 for the athletes and 1 for the
    // empty library.
    pages_->addWidget(split);
    pages_->addWidget(empty);
    notice_ = new QLabel(this);
    notice_->setObjectName(QString::fromLatin1(kNoticeName));
    notice_->setWordWrap(true);
    notice_->hide();
    imported_ = new QLabel(this);
    imported_->setObjectName(QString::fromLatin1(kImportedName));
    imported_->setWordWrap(true);
    imported_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    imported_->hide();
    // Beside the athletes: the testing days and the groups, read from the
    // same library.
    days_ = new HistoryTestingDays([this]() -> AthleteLibrary& { return Reader(); }, this);
    groups_ = new HistoryGroups([this]() -> AthleteLibrary& { return Reader(); }, this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(pages_, tr("選手(&T)"));
    tabs_->addTab(days_, tr("テスト日(&D)"));
    tabs_->addTab(groups_, tr("グループ(&G)"));
    // The numbers follow the addTab calls above: 1 is the testing days, 2 the groups. Both are
    // read again when their tab comes to the front, so moving or inserting a tab means changing
    // these numbers, and the one in Refresh too.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1) days_->Refresh();
        if (tab == 2) groups_->Refresh();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addWidget(tabs_, 1);
    layout->addWidget(imported_);
    resize(1000, 640);

    // The selection model exists only once the view has its model, so this connection must follow
    // setModel. A subject of 0 means no current row, as when the search matches nothing. The
    // comparison with shown_ spares a second read when the current row changes but the athlete
    // does not.
    connect(athletes_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const uint32_t subject = Selected();
        if (subject == 0 || subject == shown_) return;
        shown_ = subject;
        ShowSeries();
        ShowChart();
    });
    connect(series_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        compare_->setEnabled(series_->selectionModel()->selectedRows().size() == 2);
    });
    // Comes last because it fills widgets from every part of the window: the athletes, both combo
    // boxes' dependents, the series list and the chart.
    Refresh();
}

HistoryWindow::~HistoryWindow() = default;

// Call this for each access instead of keeping the reference, since the library behind it can
// change between events. An exhausted wait is handled first, so that a server just given up is not
// bound again. The first read on the server sets bound_, and further reads in the same event find
// it set and share it. The zero timer clears it when control is back in the event loop, and the
// next event starts with a fresh wait.
AthleteLibrary& HistoryWindow::Reader() {
    if (reading_.WaitRanOut()) {
        reading_.ServerWentAway();
        SayLocalCopy(reading_.WaitSaid());
    }
    if (reading_.OnServer() && !bound_) {
        bound_.emplace(reading_);
        QTimer::singleShot(0, this, [this] { bound_.reset(); });
    }
    return reading_.Current();
}

void HistoryWindow::LookForServer() {
    // Nothing to do without a shared library, with the server already open, or while an earlier
    // probe is under way. The last condition lets Refresh be called repeatedly without starting a
    // second probe.
    if (!reading_.Shared() || reading_.OnServer() || probe_.Running()) return;
    reading_.Unreachable();  // the station's copy until the server answers
    probe_.Start(reading_.ServerLocation(), StationProfile::ServerWait());
}

void HistoryWindow::ServerAnswered(bool answered, const QString& error) {
    if (!answered) {
        SayLocalCopy(error);
        return;
    }
    // It answered just now: opened here, and the window reads it from now on.
    reading_.Retry();
    // An answer to the probe does not yet mean that the library opens. After Retry the reader is
    // requested here for its error text: if that is filled, the window stays with the station's
    // copy and says why.
    QString unreachable;
    reading_.Reader(unreachable);
    if (!unreachable.isEmpty()) {
        SayLocalCopy(unreachable);
        return;
    }
    notice_->hide();
    // The lists on screen came from the station's copy, so all three are built again from the
    // server. The athlete shown is kept where the server knows the number.
    ShowAthletes();
    ShowSeries();
    ShowChart();
}

void HistoryWindow::SayLocalCopy(const QString& why) {
    QString text = tr("サーバーに接続できません。このステーションのコピーを表示しています。");
    if (!why.isEmpty()) {
        // The reason goes on a line of its own. Its line breaks become spaces, on a copy because
        // replace works in place and the parameter is const.
        text += QStringLiteral("\n") +
                QString(why).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    notice_->setText(text);
    notice_->show();
}

bool HistoryWindow::EditReading(uint32_t subject) {
    AthleteRow athlete;
    uint32_t next = 0;
    // A subject of 0 is what Selected returns without a current row, so the menu action on an
    // empty list ends here. The same goes for a number the library does not know.
    if (subject == 0 || !Reader().Athlete(subject, athlete, next)) return false;
    // The box opens with the reading the athletes' list was last built with, so the user edits the
    // present reading instead of typing it anew.
    for (const AthleteRow& a : shownAthletes_) {
        if (a.subjectNumber == subject) athlete.reading = a.reading;
    }
    QString reading = athlete.reading;
    if (!askReading || !askReading(athlete.name, reading)) return false;
    QString error;
    // Reader is asked again instead of reusing the library from above: the input box runs its own
    // event loop, in which a probe's answer can arrive or the bound wait can be cleared.
    if (!LibraryUpkeep(Reader()).SetReading(subject, reading, error)) {
        imported_->setText(error.replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        imported_->show();
        return false;
    }
    // Rebuilding the list also rebuilds the search keys, which is how the new reading becomes
    // findable at once.
    Refresh();
    return true;
}

// The order carries the data: LookForServer settles which library is read, ShowAthletes settles
// shown_, ShowSeries reads that athlete into shownRows_, and ShowChart draws from those rows.
// Swapping the last two would draw the previous rows. The testing days are read here only while
// their tab is in front, since switching to it reads them anyway.
void HistoryWindow::Refresh() {
    LookForServer();
    ShowAthletes();
    ShowSeries();
    ShowChart();
    if (tabs_->currentIndex() == 1) days_->Refresh();
}

uint32_t HistoryWindow::Selected() const {
    const QModelIndex current = athletes_->selectionModel()->currentIndex();
    if (!current.isValid()) return 0;
    // The subject number is the sort value of the first column, so the lookup moves to column 0
    // whichever cell is current. The row is the filtered view's row and must be looked up in
    // athleteFilter_, not in athleteModel_.
    return athleteFilter_->index(current.row(), 0).data(kSortRole).toUInt();
}

void HistoryWindow::SelectAthlete(uint32_t subject) {
    // Searches the rows the filter lets through. An athlete hidden by the search text, or unknown,
    // leaves the selection as it is. A hit moves the current row, and the handler connected in the
    // constructor loads the series.
    for (int r = 0; r < athleteFilter_->rowCount(); ++r) {
        if (athleteFilter_->index(r, 0).data(kSortRole).toUInt() == subject) {
            athletes_->selectRow(r);
            return;
        }
    }
}

void HistoryWindow::ShowAthletes() {
    QString error;
    std::vector<AthleteRow> rows = Reader().Athletes(error);
    if (!error.isEmpty() && reading_.OnServer()) {
        // The server went away since it was opened: the local copy stands in.
        reading_.ServerWentAway();
        SayLocalCopy(QString());
        error.clear();
        rows = library_.Local().Athletes(error);
    }
    shownAthletes_ = rows;
    const QLocale locale;
    // Emptying and refilling the model moves the current row about. Without the blocker the
    // handler would take those passing rows for the user's choice, overwrite shown_ and read their
    // series.
    const QSignalBlocker quiet(athletes_->selectionModel());
    athleteModel_.removeRows(0, athleteModel_.rowCount());
    // Taken before clear(), which would lose it. The number is looked up again after the refill,
    // as its index may have shifted.
    const uint32_t chosen = versus_->currentData().toUInt();
    {
        const QSignalBlocker quietVersus(versus_);
        versus_->clear();
        versus_->addItem(tr("(なし)"), 0u);
        for (const AthleteRow& a : rows) {
            QList<QStandardItem*> row;
            auto* number = Cell(QString::number(a.subjectNumber), a.subjectNumber);
            number->setData(NameSearch::Key(a), kSearchRole);
            const QDateTime last = Started(a.lastSeries);
            auto* name = Cell(a.name, a.name, false);
            name->setToolTip(a.reading);
            row << number << name << Cell(QString::number(a.seriesCount), a.seriesCount)
                << Cell(DateText::Day(last.date()), last.toMSecsSinceEpoch());
            athleteModel_.appendRow(row);
            versus_->addItem(QStringLiteral("No.%1 %2").arg(a.subjectNumber).arg(a.name),
                             a.subjectNumber);
        }
        // findData gives -1 for an athlete no longer listed, and max turns that into 0, the "none"
        // entry. The signals are still blocked here, so the callers draw the chart themselves
        // afterwards.
        versus_->setCurrentIndex(std::max(0, versus_->findData(chosen)));
    }
    athleteFilter_->sort(athletes_->horizontalHeader()->sortIndicatorSection(),
                         athletes_->horizontalHeader()->sortIndicatorOrder());
    athletes_->resizeColumnsToContents();
    pages_->setCurrentIndex(rows.empty() ? 1 : 0);
    // With shown_ at 0 the ShowSeries and ShowChart that follow clear their parts instead of
    // keeping an athlete who is gone.
    if (rows.empty()) {
        shown_ = 0;
        return;
    }
    // The athlete shown stays shown; else the first.
    uint32_t keep = shown_;
    if (std::none_of(rows.begin(), rows.end(),
                     [&](const AthleteRow& a) { return a.subjectNumber == keep; })) {
        keep = 0;
    }
    // Row 0 is the fallback, both for an athlete no longer in the library and for one the search
    // hides. With 3, 7 and 12 listed in that order, a shown 7 gives row 1 and stays; a shown 9 is
    // not found, so row 0 is picked and 3 is shown.
    int pick = 0;
    for (int r = 0; r < athleteFilter_->rowCount(); ++r) {
        if (athleteFilter_->index(r, 0).data(kSortRole).toUInt() == keep) pick = r;
    }
    athletes_->selectRow(pick);
    // Set by hand because the blocked signals kept the handler from doing it. It becomes 0 if the
    // search lets no row through.
    shown_ = Selected();
}

void HistoryWindow::ShowDropProfiles(const std::vector<HistoryRow>& rows) {
    // The view takes the rows first, as HasDays is then asked about them. The tab is added or
    // removed only when its presence differs from that answer, so repeated calls with the same
    // kind of history change nothing. removeTab does not delete the page, which is why drops_ can
    // be added again later.
    drops_->ShowHistory(rows);
    const int at = chartTabs_->indexOf(drops_);
    if (drops_->HasDays() && at < 0) {
        chartTabs_->addTab(drops_, tr("ドロップジャンプ"));
    } else if (!drops_->HasDays() && at >= 0) {
        chartTabs_->removeTab(at);
        drops_->hide();
    }
}

void HistoryWindow::ShowSeries() {
    const QLocale locale;
    // The series the user is on stays current across a refresh.
    const QString current =
        series_->currentIndex().siblingAtColumn(kDate).data(kKeyRole).toString();
    // clear() drops the column headers along with the rows, so the labels are set anew each time.
    seriesModel_.clear();
    seriesModel_.setHorizontalHeaderLabels({tr("日時"), tr("試技"), tr("回数"), tr("平均 (cm)"),
                                            tr("最高 (cm)"), tr("体重 (kg)"), tr("種類")});
    shownRows_.clear();
    // The ratio line and the profile tab are emptied before the early return, else they would
    // still show the previous athlete when there is none now.
    eur_->hide();
    ShowDropProfiles({});
    if (shown_ == 0) return;
    QString error;
    shownRows_ = Reader().History(shown_, error);
    // Kept over time: the last five days with both jumps, oldest first.
    const std::vector<EurDay> eur = EccentricUtilisation::Of(shownRows_);
    QStringList days;
    // Starts five from the end: with 8 days it begins at index 3 and lists 3 to 7, with 3 days at
    // 0. The size check also keeps the unsigned subtraction from wrapping around below five.
    for (size_t i = eur.size() > 5 ? eur.size() - 5 : 0; i < eur.size(); ++i) {
        days << QStringLiteral("%1 %2").arg(
            DateText::Day(QDate::fromString(eur[i].day, Qt::ISODate)),
            locale.toString(eur[i].ratio, 'f', 2));
    }
    eur_->setText(tr("反動利用率 (CMJ ÷ SJ の最高): %1").arg(days.join(QStringLiteral("、"))));
    eur_->setVisible(!eur.empty());
    ShowDropProfiles(shownRows_);
    if (const int chosen = type_->currentData().toInt(); chosen >= 0) {
        // The filter comes after the utilisation ratio and the drop profiles, which are worked out
        // from the complete history: the ratio needs two jump types, and a chosen type would leave
        // at most one. From here on shownRows_ holds just the chosen type, and so do the chart,
        // the span, the report and the export.
        std::erase_if(shownRows_,
                      [&](const HistoryRow& h) { return static_cast<int>(h.kind) != chosen; });
    }
    for (const HistoryRow& h : shownRows_) {
        const QDateTime when = Started(h.startedAt);
        QList<QStandardItem*> row;
        auto* date = Cell(DateText::Minute(when), when.toMSecsSinceEpoch(), false);
        // Key and file path sit on the date cell. Code that starts from another column has to go
        // to kDate first to find them.
        date->setData(h.key, kKeyRole);
        date->setData(h.filePath, kFileRole);
        row << date << Cell(QString::number(h.trialNumber), h.trialNumber)
            << Cell(QString::number(h.jumps), h.jumps)
            << Cell(locale.toString(h.meanHeightCm, 'f', 3), h.meanHeightCm)
            << Cell(locale.toString(h.bestHeightCm, 'f', 3), h.bestHeightCm)
            << Cell(locale.toString(h.weightKg, 'f', 2), h.weightKg);
        // A series taken back after the station stopped is said to be one.
        QString kind = JumpTypeText::Shown(h.kind);
        if (RecoveredSeries::IsRecovered(h.filePath.toStdString())) kind += tr(" (復元)");
        row << Cell(kind, kind, false);
        seriesModel_.appendRow(row);
    }
    const QHeaderView* header = series_->horizontalHeader();
    // The column and direction the user picked live in the header and outlast clear(), but the new
    // rows arrive in the library's order, so that sort is applied to them again.
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() >= 0) {
        seriesModel_.sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    } else {
        series_->sortByColumn(kDate, Qt::DescendingOrder);  // newest first
    }
    series_->resizeColumnsToContents();
    // The span opens on the athlete's whole history.
    QDate first, last;
    // Earliest and latest day are found by comparing, so the order of the rows does not matter.
    // With no rows the date fields keep their former values.
    for (const HistoryRow& h : shownRows_) {
        const QDate day = Started(h.startedAt).date();
        if (!first.isValid() || day < first) first = day;
        if (!last.isValid() || day > last) last = day;
    }
    if (first.isValid()) {
        from_->setDate(first);
        to_->setDate(last);
    }
    // Clearing the model drops the selection without a selectionChanged signal, so the button
    // would otherwise stay enabled with nothing selected.
    compare_->setEnabled(false);
    // Runs after the sort, as it finds the row by its key and then relies on the row number. If
    // the series is gone or filtered out, no row is made current.
    for (int r = 0; !current.isEmpty() && r < seriesModel_.rowCount(); ++r) {
        if (seriesModel_.index(r, kDate).data(kKeyRole).toString() == current) {
            series_->setCurrentIndex(seriesModel_.index(r, kDate));
        }
    }
}

void HistoryWindow::ShowChart() {
    std::vector<TrendLine> lines;
    const uint32_t versus = versus_->currentData().toUInt();
    // Labels a line as the combo box does. The plain number stands in for an athlete not listed
    // there.
    auto name = [this](uint32_t who) {
        const int i = versus_->findData(who);
        return i >= 0 ? versus_->itemText(i) : QStringLiteral("No.%1").arg(who);
    };
    const JumpType type = ChartType();
    if (shown_ != 0) {
        lines.push_back(
            TrendChart::LineOf(name(shown_), type, LibraryHistory::Trend(shownRows_, type)));
    }
    // The second line is left out for "none" and for the athlete already drawn. Its history is
    // read from the library here, since shownRows_ holds only the first athlete's, and both lines
    // use the same type so that they can be compared.
    if (versus != 0 && versus != shown_) {
        QString error;
        lines.push_back(TrendChart::LineOf(
            name(versus), type, LibraryHistory::Trend(Reader().History(versus, error), type)));
    }
    chart_.SetLines(std::move(lines));
    chartView_->update();
}

JumpType HistoryWindow::ChartType() const {
    const int chosen = type_->currentData().toInt();
    // Casts back the value stored when the combo box was filled; -1 lets the rows decide.
    return chosen >= 0 ? static_cast<JumpType>(chosen) : LibraryHistory::NewestType(shownRows_);
}

void HistoryWindow::OpenSelected() {
    const QModelIndex current = series_->currentIndex();
    if (!current.isValid() || !openSeries) return;
    // The series view has no filter model in between, so its row numbers are valid in seriesModel_
    // directly. The path is on the date cell, whichever cell was activated.
    const QString file = seriesModel_.index(current.row(), kDate).data(kFileRole).toString();
    openSeries(file.toStdString());
}

std::vector<HistoryRow> HistoryWindow::RowsToHandOut() const {
    std::vector<HistoryRow> rows;
    const QModelIndexList selected = series_->selectionModel()->selectedRows(kDate);
    // Any selection overrides the span; the dates count only when nothing is selected. Selected
    // rows are matched by key, not by position, because the list may be sorted differently from
    // shownRows_. The result keeps the order of shownRows_.
    for (const HistoryRow& h : shownRows_) {
        bool take = selected.isEmpty() &&
                    AthleteReport::InRange(h.startedAt, from_->date().toString(Qt::ISODate),
                                           to_->date().toString(Qt::ISODate));
        for (const QModelIndex& index : selected)
            take = take || index.data(kKeyRole).toString() == h.key;
        if (take) rows.push_back(h);
    }
    return rows;
}

std::string HistoryWindow::WriteReport() {
    AthleteRow athlete;
    uint32_t next = 0;
    if (shown_ == 0 || !Reader().Athlete(shown_, athlete, next)) return {};
    // The report takes the listed rows and the span and ignores the selection, unlike the export,
    // which goes through RowsToHandOut.
    return handOuts_.Report(athlete, shownRows_, from_->date(), to_->date());
}

std::string HistoryWindow::WriteExport() {
    AthleteRow athlete;
    uint32_t next = 0;
    if (shown_ == 0 || !Reader().Athlete(shown_, athlete, next)) return {};
    return handOuts_.Export(Reader(), athlete, RowsToHandOut());
}

void HistoryWindow::Said(const std::string& written) {
    QStringList lines;
    if (!written.empty()) lines << tr("書き出しました: %1").arg(QString::fromStdString(written));
    if (!handOuts_.Error().isEmpty()) lines << handOuts_.Error();
    if (!handOuts_.Unread().isEmpty()) {
        lines << tr("読めなかった計測結果ファイル (書き出していません): %1")
                     .arg(handOuts_.Unread().join(QStringLiteral(", ")));
    }
    // With no path, no error and no unread file there is nothing to say, and the label keeps its
    // earlier text.
    if (lines.isEmpty()) return;
    imported_->setText(lines.join(u'\n'));
    imported_->show();
}

void HistoryWindow::Compare() {
    QModelIndexList rows = series_->selectionModel()->selectedRows(kDate);
    // Checked here as well as by the button's state, since the code below indexes rows 0 and 1.
    if (rows.size() != 2) return;
    // The older series first: the difference is what changed since.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.data(kSortRole).toLongLong() < b.data(kSortRole).toLongLong();
    });
    std::array<SeriesComparison::Side, 2> sides;
    for (int i = 0; i < 2; ++i) {
        SeriesTerms terms;
        QString file, error;
        const QModelIndex trial = rows[i].siblingAtColumn(kTrial);
        // Both series must be readable. If either read fails, its error is shown and no comparison
        // opens, not even with the side already loaded.
        if (!Reader().Read(rows[i].data(kKeyRole).toString(), sides[i].series, terms, file,
                           error)) {
            notice_->setText(error);
            notice_->show();
            return;
        }
        // Each side names its athlete and its series.
        const ResultSet& s = sides[i].series;
        // Name, date and trial go in through one arg call, which replaces them together, so a "%"
        // and digit inside a name is not taken for a place to fill.
        sides[i].label = tr("No.%1 %2 — %3 (試技 %4)")
                             .arg(s.subjectNumber)
                             .arg(AthleteLibrary::PersonName(s), rows[i].data().toString(),
                                  trial.data().toString());
    }
    auto* comparison = new SeriesComparison(sides, this);
    comparison->show();
}

void HistoryWindow::Import() {
    const QString folder =
        chooseFolder ? chooseFolder()
                     : QFileDialog::getExistingDirectory(this, tr("結果ファイルのフォルダー"));
    // An empty path means that the dialog was cancelled.
    if (folder.isEmpty()) return;
    std::vector<std::string> files;
    std::string unreadable;
    if (!LibraryImport::ResultFiles({folder.toStdString()}, files, unreadable)) {
        imported_->setText(QString::fromStdString(unreadable));
        imported_->show();
        return;
    }
    QProgressDialog progress(tr("結果ファイルを取り込んでいます..."), tr("キャンセル"), 0,
                             static_cast<int>(files.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The import writes to the station's own library, even while the window reads the server;
    // Reader() would be the wrong target here.
    const LibraryImport::Outcome o =
        LibraryImport::Run(library_.Local(), files, [&progress](size_t done, size_t) {
            // For a window-modal dialog setValue also processes events, which is when a click on
            // cancel gets through. Asking wasCanceled after it makes the cancel take effect at
            // this file; returning false stops the run.
            progress.setValue(static_cast<int>(done));
            return !progress.wasCanceled();
        });
    // Closes the dialog also when the run ended before the maximum was reached.
    progress.reset();
    QString text = tr("%1 件を取り込みました (%2 件は登録済み、%3 件は読めませんでした)。")
                       .arg(o.added)
                       .arg(o.known)
                       .arg(o.refused.size());
    if (o.cancelled) text += tr(" 途中で取り消しました。");
    if (!o.error.isEmpty()) text += QStringLiteral("\n") + o.error;
    // One line for each refused file with its reason; line breaks within a reason become spaces so
    // that the list stays readable.
    for (const LibraryImport::Refused& r : o.refused) {
        text += QStringLiteral("\n") +
                QString::fromStdString(ResultFileTexts::LoadFailure(r.path, r.code, r.reason))
                    .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    imported_->setText(text);
    imported_->show();
    // Called only when something new was recorded: a folder whose files were all known already
    // triggers nothing. The lists are read again in either case.
    if (o.added > 0 && imported) imported();
    Refresh();
}

}  // namespace brumo
