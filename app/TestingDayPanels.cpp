// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TestingDayPanels.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTreeWidget>

#include "app/SessionStartDialog.h"
#include "library/LibraryTestingDay.h"
#include "profile/StationProfile.h"

namespace brumo {
namespace {

// A missing value is passed on as it is; SessionBoard decides how it reads.
QString Number(const std::optional<double>& v, bool rebound) {
    return QString::fromStdString(SessionBoard::Value(v, rebound));
}

}  // namespace

// Builds the menu, the two docks and the athletes' screen once. The docks stay hidden until Open
// succeeds, and the other methods reach the menu's commands by object name through Action.
TestingDayPanels::TestingDayPanels(StationSession& session, QMainWindow* window)
    : session_(session), window_(window), handOuts_(window) {
    // Paired with Forget in the destructor, so that the session does not call an observer that is
    // gone.
    session_.Observe(*this);

    menu_ = new QMenu(tr("テスト日(&D)"), window_);
    menu_->setObjectName(QStringLiteral("testingDay"));
    // The object name given here is the key Action looks up later. A command with a key is also
    // added to the window, so its shortcut does not depend on the menu being open.
    auto add = [this](const char* name, const QString& text, const QKeySequence& key,
                      std::function<void()> run) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
            window_->addAction(a);
        }
        QObject::connect(a, &QAction::triggered, window_, std::move(run));
        return a;
    };
    add("startDay", tr("テスト日を始める(&S)..."), {}, [this] { Start(); });
    add("reopenDay", tr("テスト日を再開する(&O)..."), {}, [this] { ReopenChosen(); });
    add("endDay", tr("テスト日を終える(&E)"), {}, [this] { End(); });
    menu_->addSeparator();
    add("nextAthlete", tr("次の選手(&N)"), QKeySequence(Qt::Key_PageDown),
        [this] { Day().Next(); });
    add("previousAthlete", tr("前の選手(&P)"), QKeySequence(Qt::Key_PageUp),
        [this] { Day().Previous(); });
    add("goToAthlete", tr("番号で選手へ(&G)..."), QKeySequence(Qt::CTRL | Qt::Key_G),
        [this] { GoTo(); });
    add("markAbsent", tr("欠席にする(&A)"), QKeySequence(Qt::Key_Delete),
        [this] { Day().MarkAbsent(); });
    menu_->addSeparator();
    add("sessionReport", tr("セッションのレポート(&R)..."), {}, [this] { Report(); });
    add("sessionExport", tr("セッションを書き出す(&X)..."), {}, [this] { Export(); });
    menu_->addSeparator();
    // The triggered handler is empty because the work hangs on toggled, which also fires when Open
    // or End sets the check mark from code.
    QAction* shown = add("athletesScreen", tr("選手用画面(&V)"), {}, [] {});
    shown->setCheckable(true);
    QObject::connect(shown, &QAction::toggled, window_, [this](bool on) { ShowScreen(on); });
    screens_ = menu_->addMenu(tr("選手用画面の表示先(&W)"));
    // Filled each time it opens, so the list follows the screens connected at that moment.
    QObject::connect(screens_, &QMenu::aboutToShow, window_, [this] { FillScreenMenu(); });
    QAction* flags = add("athletesScreenFlags", tr("選手用画面に判定を表示(&F)"), {}, [] {});
    flags->setCheckable(true);
    // Set before the connection is made, so restoring the stored choice does not write it back or
    // reach for screen_, which is not made yet.
    flags->setChecked(StationProfile::AthletesScreenFlags());
    QObject::connect(flags, &QAction::toggled, window_, [this](bool on) {
        StationProfile::SetAthletesScreenFlags(on);
        screen_->SetFlags(on);
    });

    roster_ = new QTreeWidget;
    roster_->setObjectName(QString::fromLatin1(kRosterName));
    roster_->setRootIsDecorated(false);
    roster_->setColumnCount(4);
    roster_->setHeaderLabels(
        {QCoreApplication::translate("Report", SessionBoard::Title(SessionBoard::kNumber)),
         QCoreApplication::translate("Report", SessionBoard::Title(SessionBoard::kName)),
         QCoreApplication::translate("Report", SessionBoard::Title(SessionBoard::kJumps)),
         QCoreApplication::translate("Report", SessionBoard::Title(SessionBoard::kBest))});
    roster_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    roster_->setFocusPolicy(Qt::NoFocus);  // PageDown and Delete stay the window's
    roster_->setSelectionMode(QAbstractItemView::NoSelection);
    rosterDock_ = new QDockWidget(tr("名簿"), window_);
    rosterDock_->setObjectName(QStringLiteral("rosterDock"));
    rosterDock_->setWidget(roster_);
    window_->addDockWidget(Qt::LeftDockWidgetArea, rosterDock_);
    rosterDock_->hide();

    model_ = new SessionBoardModel(window_);
    sorted_ = new QSortFilterProxyModel(window_);
    sorted_->setSourceModel(model_);
    // Sorting uses a role of its own instead of the shown text, in which 10 would come before 9.
    sorted_->setSortRole(SessionBoardModel::kSortRole);
    board_ = new QTableView;
    board_->setObjectName(QString::fromLatin1(kBoardName));
    board_->setModel(sorted_);
    board_->setSortingEnabled(true);
    board_->sortByColumn(SessionBoardModel::kRank, Qt::AscendingOrder);
    board_->setFocusPolicy(Qt::NoFocus);
    board_->setSelectionMode(QAbstractItemView::NoSelection);
    board_->verticalHeader()->hide();
    board_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    boardDock_ = new QDockWidget(tr("リーダーボード"), window_);
    boardDock_->setObjectName(QStringLiteral("leaderboardDock"));
    boardDock_->setWidget(board_);
    window_->addDockWidget(Qt::BottomDockWidgetArea, boardDock_);
    boardDock_->hide();

    // Made without a parent and owned by the unique_ptr, while the docks belong to the window.
    screen_ = std::make_unique<AthletesScreen>();
    screen_->SetFlags(StationProfile::AthletesScreenFlags());
    UpdateCommands();
}

TestingDayPanels::~TestingDayPanels() {
    session_.Forget(*this);
}

void TestingDayPanels::SessionChanged(SessionChanges what) {
    // With no day open other changes are ignored, but a change of the testing day itself must
    // pass: it is what empties the panels after the day has ended.
    if (!Day().Active() && !what.Has(SessionChange::kTestingDay)) return;
    if (what.Has(SessionChange::kJump)) {
        // A landing: the roster, the board and the athletes' screen now, so
        // that the report's one paint shows them.
        refreshDue_ = true;
        // RefreshNow does nothing unless the flag is set, and it clears it. A refresh queued
        // earlier then finds nothing due, and the panels are not filled twice.
        RefreshNow();
        return;
    }
    Refresh();
}

QAction* TestingDayPanels::Action(const char* name) const {
    // Null for an unknown name, which the callers do not test: the names they use must match those
    // given to add in the constructor.
    return menu_->findChild<QAction*>(QString::fromLatin1(name));
}

// The bodies capture the caller's locals by reference and the results are read right after, so a
// `modal` hook has to run the body before it returns.
void TestingDayPanels::RunModal(const std::function<void()>& body) {
    if (modal) {
        modal(body);
    } else {
        body();
    }
}

void TestingDayPanels::UpdateCommands() {
    const bool on = Day().Active();
    for (const char* name : {"endDay", "nextAthlete", "previousAthlete", "goToAthlete",
                             "markAbsent", "sessionReport", "sessionExport"}) {
        Action(name)->setEnabled(on);
    }
    // Starting and reopening need a library and no open day, the reverse of the commands above.
    // `library` may itself be unset, so it is tested before it is called.
    Action("startDay")->setEnabled(!on && library && library() != nullptr);
    Action("reopenDay")->setEnabled(!on && library && library() != nullptr);
}

// Gets a session from the startDialog hook or the real dialog, then opens it. With the hook the
// session is entered in the library here. The 0 given to Open means that no athlete's series is
// resumed.
void TestingDayPanels::Start() {
    AthleteLibrary* lib = library ? library() : nullptr;
    if (lib == nullptr || Day().Active()) return;
    TestingSession s;
    bool ok = false;
    RunModal([&] {
        if (startDialog) {
            QString error;
            ok = startDialog(s) && TestingSessions(*lib).Start(s, error);
            return;
        }
        SessionStartDialog dialog(*lib, session_.Document().Rebound(), window_);
        ok = dialog.exec() == QDialog::Accepted;
        if (ok) s = dialog.Session();
    });
    if (ok) Open(s, 0);
}

void TestingDayPanels::ReopenChosen() {
    AthleteLibrary* lib = library ? library() : nullptr;
    if (lib == nullptr || Day().Active()) return;
    QString error;
    const std::vector<TestingSession> all = TestingSessions(*lib).List(error);
    if (all.empty()) {
        // An empty list can mean no sessions or a failed reading; the error text tells them apart.
        if (news) news(error.isEmpty() ? tr("テストのセッションはまだありません。") : error);
        return;
    }
    QStringList items;
    for (const TestingSession& s : all)
        items << QStringLiteral("%1  %2  %3").arg(s.day, s.Listed(), s.notes);
    bool ok = false;
    QString chosen;
    RunModal([&] {
        chosen = QInputDialog::getItem(window_, tr("テスト日を再開する"), tr("セッション(&S)"),
                                       items, 0, false, &ok);
    });
    if (!ok) return;
    // items was filled in the order of `all`, so a position in one is a position in the other. The
    // dialog does not allow free text, so after OK the chosen text is in the list.
    Open(all[static_cast<size_t>(items.indexOf(chosen))], 0);
}

// The one way into a day for Start, ReopenChosen, Reopen and Resume. The profile, the jump type
// and the docks change only after Day().Open succeeded, so a session that failed to open is not
// remembered for the next start.
void TestingDayPanels::Open(const TestingSession& s, uint32_t onMat) {
    AthleteLibrary* lib = library ? library() : nullptr;
    std::string error;
    if (lib == nullptr || !Day().Open(std::make_unique<LibraryTestingDay>(*lib, s),
                                      LibraryTestingDay::Plan(s), onMat, error)) {
        if (failed) failed(error);
        return;
    }
    // Kept for Report and Export, which need the library's session and not just the day's plan.
    open_ = s;
    StationProfile::SetTestingSession(s.id);
    if (typeChosen) typeChosen(s.type);
    rosterDock_->show();
    boardDock_->show();
    // Checking the action fires toggled, and with it ShowScreen.
    if (StationProfile::AthletesScreenShown()) Action("athletesScreen")->setChecked(true);
    UpdateCommands();
    Refresh();
}

void TestingDayPanels::Reopen(const TestingSession& session) {
    if (Day().Active()) {
        if (news) news(tr("テスト日を終えてから別のセッションを開いてください。"));
        return;
    }
    Open(session, 0);
}

void TestingDayPanels::Resume() {
    const QString id = StationProfile::TestingSession();
    AthleteLibrary* lib = library ? library() : nullptr;
    // Without a library the stored id is left alone, so a later start can still find the session.
    if (id.isEmpty() || lib == nullptr) return;
    QString error;
    for (const TestingSession& s : TestingSessions(*lib).List(error)) {
        // The subject of the series the station holds now goes along, so that an athlete with kept
        // jumps can be put back on the mat.
        if (s.id == id) return Open(s, session_.Series().subjectNumber);
    }
    StationProfile::SetTestingSession(QString());  // gone from the library
}

void TestingDayPanels::End() {
    // Everything that closes the panels sits in the callback: they stay up until the day reports
    // its end, which may be after a save.
    Day().End([this](const std::vector<BoardRow>&) {
        StationProfile::SetTestingSession(QString());
        rosterDock_->hide();
        boardDock_->hide();
        // Hides the screen through toggled when it was shown. The next line stores the choice as
        // well, since setChecked emits nothing when the action was already unchecked.
        Action("athletesScreen")->setChecked(false);
        StationProfile::SetAthletesScreenShown(false);
        UpdateCommands();
    });
}

void TestingDayPanels::GoTo() {
    if (!Day().Active()) return;
    uint32_t number = 0;
    bool ok = false;
    RunModal([&] {
        if (askNumber) {
            ok = askNumber(number);
            return;
        }
        // The lower bound of 1 keeps the number positive, so the cast to unsigned changes nothing.
        // A cancelled dialog leaves ok false and the number unused.
        const int n = QInputDialog::getInt(window_, tr("番号で選手へ"), tr("選手の番号(&N)"), 1, 1,
                                           std::numeric_limits<int>::max(), 1, &ok);
        number = static_cast<uint32_t>(n);
    });
    if (!ok) return;
    std::string error;
    if (!Day().GoTo(number, error) && failed) failed(error);
}

// Gathers changes: three calls before the event loop runs again queue one RefreshNow, because the
// first sets the flag and the other two return.
void TestingDayPanels::Refresh() {
    if (refreshDue_) return;
    refreshDue_ = true;
    QMetaObject::invokeMethod(
        window_, [this] { RefreshNow(); }, Qt::QueuedConnection);
}

void TestingDayPanels::RefreshNow() {
    if (!refreshDue_) return;
    refreshDue_ = false;
    const bool active = Day().Active();
    const bool rebound = JumpTypes::Rebound(Day().Plan().type);
    // Without an active day the rows are empty, so the same code below also clears both tables and
    // the athletes' screen.
    const std::vector<BoardRow> rows = active ? Day().Board() : std::vector<BoardRow>{};
    model_->SetRows(rows, rebound);
    roster_->clear();
    const std::optional<size_t> current = Day().Athletes().Current();
    const uint32_t size = Day().Athletes().SeriesSize();
    for (size_t i = 0; i < rows.size(); ++i) {
        const BoardRow& r = rows[i];
        // The roster's position is used as a row index, which holds because the rows come in the
        // roster's order and not by rank. The leaderboard sorts in its proxy and leaves `rows` as
        // they are.
        const bool onMat = current && *current == i;
        QString name = QString::fromStdString(r.name);
        if (r.absent)
            name += QStringLiteral(" (") + QCoreApplication::translate("Report", "欠席") + u')';
        if (onMat && Day().Saving()) name += QStringLiteral(" (") + tr("保存中") + u')';
        // The third column sets the jumps done against the series size, such as 3/5.
        auto* item = new QTreeWidgetItem(
            roster_, {(onMat ? QStringLiteral("▶ ") : QString()) + QString::number(r.subject), name,
                      QStringLiteral("%1/%2").arg(r.jumps).arg(size), Number(r.best, rebound)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        for (int c = 0; c < 4; ++c) {
            QFont f = item->font(c);
            f.setBold(onMat);
            item->setFont(c, f);
            // The highlight is tested first, so it wins over the grey of an absent athlete.
            if (onMat) {
                item->setBackground(c, roster_->palette().color(QPalette::Highlight));
                item->setForeground(c, roster_->palette().color(QPalette::HighlightedText));
            } else if (r.absent) {
                item->setForeground(c,
                                    roster_->palette().color(QPalette::Disabled, QPalette::Text));
            }
        }
    }
    // The position is checked against the rows because they can be empty while the roster still
    // names someone. Scrolling waits until the items exist.
    if (current && *current < rows.size()) {
        roster_->scrollToItem(roster_->topLevelItem(static_cast<int>(*current)));
    }

    // Stays at its defaults when nobody is on the mat, and Show then replaces the previous
    // athlete's figures with them.
    AthletesScreen::Shown shown;
    shown.rebound = rebound;
    if (active && current && *current < rows.size()) {
        const BoardRow& r = rows[*current];
        shown.athlete =
            QStringLiteral("No.%1 %2").arg(r.subject).arg(QString::fromStdString(r.name));
        shown.last = Day().LastValue();
        shown.best = r.best;
        shown.rank = r.rank;
        shown.flagged = r.flag.flagged;
        // A rank of 0 is no rank and is not counted: ranks 1, 2, 0 and 3 give 3 ranked.
        for (const BoardRow& other : rows) shown.ranked += other.rank > 0 ? 1 : 0;
    }
    screen_->Show(shown);
    // The commands follow here too, so a day that ended or began elsewhere enables the right ones.
    UpdateCommands();
}

// Runs from the action's toggled signal, so the stored choice and the check mark change together.
void TestingDayPanels::ShowScreen(bool on) {
    StationProfile::SetAthletesScreenShown(on);
    if (!on) {
        screen_->hide();
        return;
    }
    screen_->setPalette(window_->palette());
    screen_->FillScreen(StationProfile::AthletesScreen(), window_);
    // The screen may have been hidden through many changes; the queued refresh gives it the
    // present figures.
    Refresh();
}

void TestingDayPanels::FillScreenMenu() {
    screens_->clear();
    auto* group = new QActionGroup(screens_);
    const QString chosen = StationProfile::AthletesScreen();
    for (QScreen* s : QGuiApplication::screens()) {
        QAction* a = screens_->addAction(QStringLiteral("%1 (%2 x %3)")
                                             .arg(s->name())
                                             .arg(s->geometry().width())
                                             .arg(s->geometry().height()));
        a->setCheckable(true);
        a->setChecked(s->name() == chosen);
        group->addAction(a);
        // The name is copied for the handler, because the screen may be unplugged before its entry
        // is clicked.
        const QString name = s->name();
        QObject::connect(a, &QAction::triggered, window_, [this, name] {
            StationProfile::SetAthletesScreen(name);
            // A hidden screen is not moved now; ShowScreen reads the stored name when it is next
            // shown.
            if (screen_->isVisible()) screen_->FillScreen(name, window_);
        });
    }
}

void TestingDayPanels::Report() {
    if (!Day().Active()) return;
    std::string why;
    QString written;
    RunModal([&] {
        // Given the board's rows of this moment, where Export is given the library itself.
        written = handOuts_.Report(open_, Day().Board(),
                                   QString::fromStdString(session_.Folders().Folder()), why);
    });
    Said(written, why);
}

void TestingDayPanels::Export() {
    AthleteLibrary* lib = library ? library() : nullptr;
    if (lib == nullptr || !Day().Active()) return;
    std::string why;
    QString written;
    RunModal([&] {
        written = handOuts_.Export(*lib, open_, session_.Document().Power(),
                                   QString::fromStdString(session_.Folders().Folder()), why);
    });
    Said(written, why);
}

// The two texts are judged separately: a file and a failure can both be told, and with both empty
// nothing is said.
void TestingDayPanels::Said(const QString& written, const std::string& why) {
    if (!why.empty() && failed) failed(why);
    if (!written.isEmpty() && news) news(tr("保存しました: %1").arg(written));
}

}  // namespace brumo
