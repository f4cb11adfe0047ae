// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StationMenus.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>

#include "app/CMainFrame.h"
#include "app/DropProfilePanel.h"
#include "app/TestingDayPanels.h"

namespace brumo {

// Creates the main window's commands once and places the same QAction objects in the menus and the
// tool bar, so a check mark, shortcut or enabled state is shared between them. The order is
// CreateActions, CreateMenus, CreateToolBar: the menus look up the actions, and the tool bar also
// needs the rebound action and the testing day panels that CreateMenus brings in. Everything made
// here is kept in the frame, whose members the handlers reach through f.
void StationMenus::CreateActions(CMainFrame* f) {
    // Each command goes through this helper: it registers the action under its command and
    // refreshes the command states after the handler, even when the user cancelled. The action is
    // returned so that a shortcut can be chained on. The handler is copied into the connection, as
    // the helper's own parameters are gone by the time it runs.
    auto make = [&, f](Command command, const QString& text, const QString& tip,
                       std::function<void()> run) {
        auto* a = new QAction(text, f);
        a->setStatusTip(tip);
        QObject::connect(a, &QAction::triggered, f, [f, run] {
            run();
            f->UpdateCommands();
        });
        f->actions_[command] = a;
        return a;
    };
    make(Command::kLoad, tr("計測結果の読み込み(&R)..."), tr("計測結果ファイルを読み込みます。"),
         [f] {
             const std::string loaded = f->results_.Load();
             // An empty path means nothing was loaded; the title and the session then keep the
             // file they had.
             if (loaded.empty()) return;
             f->titleFile_ = QFileInfo(QString::fromStdString(loaded)).fileName();
             f->session_.Loaded(loaded);  // remembered when it is not yet
         });
    make(Command::kSave, tr("計測結果の保存(&S)..."), tr("計測結果をファイルに保存します。"), [f] {
        const std::string saved = f->results_.Save();
        // Success is reported only with a path in hand; an empty one shows no message here.
        if (!saved.empty()) {
            f->statusBar()->showMessage(tr("保存しました: %1").arg(f->Homed(saved)), f->kNewsMs);
        }
    });
    make(Command::kHistory, tr("履歴(&H)..."), tr("選手ごとの計測の履歴と傾向を表示します。"), [f] {
        f->ShowHistory();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    make(Command::kExportReport, tr("レポートの書き出し(&R)..."),
         tr("表示中の計測をレポート (PDF) に書き出します。"), [f] {
             const std::string written = f->reports_.ExportReport();
             if (!written.empty()) {
                 f->statusBar()->showMessage(tr("書き出しました: %1").arg(f->Homed(written)),
                                             f->kNewsMs);
             }
         });
    make(Command::kExport, tr("表計算ファイルへの書き出し(&E)..."),
         tr("表示中の計測を CSV (UTF-8) または Excel ブックに書き出します。"), [f] {
             const std::string written = f->reports_.Export();
             if (!written.empty()) {
                 f->statusBar()->showMessage(tr("書き出しました: %1").arg(f->Homed(written)),
                                             f->kNewsMs);
             }
         });
    make(Command::kPrint, tr("印刷(&P)..."), tr("表示中の計測のレポートを印刷します。"), [f] {
        f->reports_.Print();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    make(Command::kPrintPreview, tr("印刷プレビュー(&V)..."),
         tr("印刷されるレポートを表示します。"), [f] { f->reports_.PrintPreview(); });
    make(Command::kExit, tr("アプリケーションの終了(&X)"),
         tr("アプリケーションを終了し、ファイルの保存を指示"), [f] { f->close(); });
    make(Command::kConditions, tr("条件設定ダイアログ...(&C)"), tr("計測条件を設定します。"),
         [f] { f->session_.Conditions(); });
    make(Command::kNext, tr("次計測 (Enter/F12)"), tr("次の跳躍を計測します。"),
         [f] { f->session_.ArmNext(); });
    make(Command::kRedo, tr("やり直し (Space/F1)"), tr("最後の跳躍を計測し直します。"),
         [f] { f->session_.Redo(); });
    make(Command::kAbout, tr("バージョン情報 BrumoTimerQv(&A)..."),
         tr("プログラム情報、バージョン、著作権を表示します。"), [f] {
             // Held until the handler returns, so it spans the nested event loop of exec(), during
             // which the station's other events still arrive.
             const StationSession::BoxOpen open(f->session_);
             QMessageBox box(
                 QMessageBox::Information, tr("バージョン情報 BrumoTimerQv"),
                 tr("BrumoTimerQv バージョン %1").arg(QString::fromLatin1(BRUMO_VERSION)),
                 QMessageBox::Ok, f);
             box.setObjectName(QString::fromLatin1(f->kAboutBoxName));
             box.exec();
         });
    QAction* toolbar = make(Command::kToolBar, tr("ToolBar表示(&T)"),
                            tr("ツール バーの表示/非表示を切り替えます。"), [] {});
    toolbar->setCheckable(true);
    // Checked before toggled is connected below: the tool bar does not exist yet, and the handler
    // would reach for it.
    toolbar->setChecked(true);
    // Removes the connection the helper made. This action follows toggled instead, which reports a
    // change made by a click and by setChecked alike, so the tool bar obeys both.
    QObject::disconnect(toolbar, &QAction::triggered, nullptr, nullptr);
    QObject::connect(toolbar, &QAction::toggled, f, [f](bool on) { f->toolBar_->setVisible(on); });
    // The accelerators, shown beside their menu items: Ctrl+N a new series,
    // Ctrl+O the load command, Ctrl+S the save command, Ctrl+Z the undo of
    // the last redo.
    make(Command::kNew, tr("新しい計測(&N)"), tr("新しい計測を始めます。"), [f] {
        f->Renew();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Load and save were made above without a shortcut; the lookup by command finds those same
    // actions.
    f->Action(Command::kLoad)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    f->Action(Command::kSave)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    make(Command::kUndo, tr("やり直しの取り消し(&U)"),
         tr("最後のやり直しで捨てた跳躍を元に戻します。"), [f] { f->controller_.OnUndoRedo(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
}

// Fills the menu bar and, on the way, creates the testing day and drop profile panels, whose parts
// belong among the menus. It has to run after CreateActions, since it looks up the finished
// actions.
void StationMenus::CreateMenus(CMainFrame* f) {
    QMenu* file = f->menuBar()->addMenu(tr("ファイル(&F)"));
    file->addAction(f->Action(Command::kNew));
    file->addAction(f->Action(Command::kLoad));
    file->addAction(f->Action(Command::kSave));
    file->addSeparator();
    file->addAction(f->Action(Command::kHistory));
    file->addSeparator();
    file->addAction(f->Action(Command::kExportReport));
    file->addAction(f->Action(Command::kExport));
    file->addAction(f->Action(Command::kPrint));
    file->addAction(f->Action(Command::kPrintPreview));
    file->addSeparator();
    file->addAction(f->Action(Command::kExit));
    QMenu* settings = f->menuBar()->addMenu(tr("設定(&S)"));
    settings->addAction(f->Action(Command::kConditions));
    settings->addSeparator();
    settings->addAction(f->Action(Command::kNext));
    settings->addAction(f->Action(Command::kRedo));
    settings->addAction(f->Action(Command::kUndo));
    // This call also applies the kept arming settings to the session and creates the action named
    // "rebound", which CreateToolBar searches for later.
    settings->addMenu(f->menus_.Arming());
    settings->addSeparator();
    settings->addMenu(f->menus_.Power());
    f->day_ = std::make_unique<TestingDayPanels>(f->session_, f);
    f->drops_ = std::make_unique<DropProfilePanel>(
        f, f->doc_, [f]() -> AthleteLibrary& { return f->library_.Library().Local(); });
    // Asked anew at each call, so the panels see a library that opens or closes later; null stands
    // for one that is not open.
    f->day_->library = [f]() -> AthleteLibrary* {
        AthleteLibrary& local = f->library_.Library().Local();
        return local.IsOpen() ? &local : nullptr;
    };
    f->day_->news = [f](const QString& text) { f->ShowNews(text); };
    f->day_->failed = [f](const std::string& text) { f->ShowMessage(text, true); };
    // The guard surrounds the whole body, so a dialog the panels run is treated like the about
    // box.
    f->day_->modal = [f](const std::function<void()>& body) {
        const StationSession::BoxOpen open(f->session_);
        body();
    };
    f->menuBar()->addMenu(f->day_->Menu());
    QMenu* help = f->menuBar()->addMenu(tr("ヘルプ(&H)"));
    help->addAction(f->Action(Command::kAbout));
    help->addAction(f->Action(Command::kToolBar));
    // Command states are refreshed just before a menu opens, so it does not show what was true
    // after the last command.
    for (QMenu* m : {file, settings, help}) {
        QObject::connect(m, &QMenu::aboutToShow, f, [f] { f->UpdateCommands(); });
    }
}

// Sets up the tool bar and ties its jump type choice to the menu's rebound item, so that a change
// in either shows in the other. It uses day_, drops_ and the rebound action, hence its place after
// CreateMenus.
void StationMenus::CreateToolBar(CMainFrame* f) {
    f->toolBar_ = f->addToolBar(tr("標準"));
    f->toolBar_->setObjectName(QString::fromLatin1(f->kToolBarName));
    f->toolBar_->setIconSize(QSize(16, 16));
    f->DrawToolBarIcons();
    f->toolBar_->addAction(f->Action(Command::kConditions));
    f->jumpType_ = new JumpTypeChoice(f->session_, f->toolBar_);
    f->toolBar_->addWidget(f->jumpType_);
    QAction* rebound = f->findChild<QAction*>(QStringLiteral("rebound"));
    f->jumpType_->changed = [f, rebound] {
        if (rebound != nullptr) {
            // Only the check mark is to follow here. With signals on, the item's toggled handlers
            // would run as well and set the rebound mode, store it and show news a second time.
            const QSignalBlocker quiet(rebound);
            rebound->setChecked(JumpTypes::Rebound(f->jumpType_->Chosen()));
        }
        f->ApplyFlightLimit();
        f->UpdateCommands();
        f->drops_->Refresh();
    };
    f->jumpType_->news = [f](const QString& text) { f->ShowNews(text); };
    if (rebound != nullptr) {
        // Aligned before the connection below is made, so this first setting cannot call Choose.
        rebound->setChecked(JumpTypes::Rebound(f->jumpType_->Chosen()));
        QObject::connect(rebound, &QAction::toggled, f, [f](bool on) {
            // Acts only on a real difference, which stops the two controls from answering each
            // other. It also keeps a chosen type that already fits: turning rebound off replaces a
            // rebound type with kCmj but leaves any other type alone.
            if (JumpTypes::Rebound(f->jumpType_->Chosen()) != on)
                f->jumpType_->Choose(on ? JumpType::kRj : JumpType::kCmj);
        });
    }
    // Set here and not with the other callbacks of day_, because the jump type choice it calls has
    // only now been created.
    f->day_->typeChosen = [f](JumpType type) { f->jumpType_->Choose(type); };
    f->toolBar_->addSeparator();
    f->toolBar_->addAction(f->Action(Command::kSave));
    f->toolBar_->addAction(f->Action(Command::kHistory));
    f->toolBar_->addAction(f->Action(Command::kAbout));
    QObject::connect(f->toolBar_, &QToolBar::visibilityChanged, f, [f](bool on) {
        // Keeps the check mark right when the tool bar is hidden by other means than the menu. A
        // closing window hides its tool bar too, and that must not count as the user's choice. The
        // resulting toggled sets the visibility the bar already has, so the exchange ends there.
        if (!f->closing_) f->Action(Command::kToolBar)->setChecked(on);
    });
}

}  // namespace brumo
